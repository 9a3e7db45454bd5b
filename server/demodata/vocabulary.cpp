/*
 * Holds the fixed tables the demo catalogue is drawn from: parts brands, main and sub-categories,
 * vehicle makes and engines, sales regions, and pools of personal names, trade words and streets.
 * Each accessor builds its vector once, as a function-local static on the first call, and returns
 * a const reference, so every caller reads the same copy and the reference stays valid for the
 * rest of the run. The tables link only through code strings: a brand's mains field names main
 * category codes, and each sub-category code starts with the two digits of its main category.
 * Lists inside one field are packed into a single string, separated by spaces in mains and by "|"
 * elsewhere.
 */
#include "vocabulary.h"

namespace server::demodata::vocabulary {

using enum CodeShape;

// Returns the 40 brands in a fixed order, so a given position yields the same brand on every call.
// The running-number width follows the code shape in every row: Slash 3, Letters 4, Spaced and
// Suffix 5, Dashed and Dotted 6. Every Dotted prefix ends in a dot, and every Dashed prefix is
// four digits. Currency, price level and pocket limit move together. Every TL brand has a level
// below 1.0 and a limit of 10 or 12. Every euro brand has a level above 1.0 and a limit of 5. The
// dollar brands fall in between, with ORVİA at 0.95 and 8.
const std::vector<Brand>& brands() {
    // name, description, currency, code shape, prefix, digits, weight, price level, main categories,
    // pocket discount limit
    static const std::vector<Brand> list = {
        {"ARVENTA", "Arventa Fren Teknolojileri", 2, Dashed, "0897", 6, 4.0, 1.30, "01 05", 5},
        {"BORKAM", "Borkam Otomotiv", 0, Letters, "BK", 4, 3.0, 0.80, "01 03", 10},
        {"CELTRA", "Celtra Filtre Sistemleri", 2, Letters, "CF", 4, 3.5, 1.10, "02", 5},
        {"DORMEX", "Dormex Süspansiyon", 2, Slash, "DX", 3, 3.0, 1.20, "03", 5},
        {"ELMORA", "Elmora Oto Elektrik", 1, Dotted, "24.", 6, 2.5, 1.10, "05 08", 5},
        {"FERDAL", "Ferdal Conta", 0, Letters, "FD", 4, 2.0, 0.90, "04", 10},
        {"GÜRTEK", "Gürtek Soğutma", 0, Spaced, "GÜ", 5, 2.5, 0.85, "06", 10},
        {"HALVOR", "Halvor Rulman", 2, Suffix, "HV", 5, 2.5, 1.20, "11 07", 5},
        {"İZPAR", "İzpar Yedek Parça", 0, Letters, "İZ", 4, 3.0, 0.75, "03 09", 12},
        {"JANTRA", "Jantra Debriyaj", 2, Dashed, "6234", 6, 2.0, 1.25, "07", 5},
        {"KARSEL", "Karsel Kayış", 2, Letters, "KS", 4, 2.5, 1.10, "11 04", 5},
        {"LORVEN", "Lorven Aydınlatma", 2, Dotted, "1L.", 6, 2.0, 1.30, "08", 5},
        {"MAVTEK", "Mavtek Motor Parçaları", 0, Slash, "M", 3, 2.5, 0.90, "04 06", 10},
        {"NORDAX", "Nordax Filtrasyon", 2, Suffix, "NX", 5, 2.5, 1.05, "02", 5},
        {"ORVİA", "Orvia Fren", 1, Letters, "OV", 4, 2.0, 0.95, "01", 8},
        {"PELTAN", "Peltan Silecek", 2, Spaced, "PL", 5, 1.5, 1.15, "10", 5},
        {"RAVEX", "Ravex Amortisör", 2, Dashed, "3125", 6, 2.0, 1.20, "03", 5},
        {"SARVEN", "Sarven Ateşleme", 2, Letters, "SV", 4, 2.0, 1.15, "05", 5},
        {"TORKAN", "Torkan Aktarma Organları", 0, Dotted, "70.", 6, 1.5, 0.95, "07 04", 10},
        {"ULVAR", "Ulvar Madeni Yağ", 0, Letters, "UL", 4, 1.5, 0.90, "12", 10},
        {"VESTRA", "Vestra Kaporta", 0, Slash, "V", 3, 2.0, 0.80, "09 10", 12},
        {"WALTEK", "Waltek Elektrik", 2, Spaced, "WT", 5, 1.5, 1.10, "05 06", 5},
        {"YORDAM", "Yordam Otomotiv", 0, Letters, "YR", 4, 2.5, 0.85, "03 11", 10},
        {"ZELVA", "Zelva Termal", 1, Dashed, "4410", 6, 1.5, 1.05, "06", 5},
        {"BRİXEN", "Brixen Automotive", 2, Letters, "BX", 4, 2.5, 1.20, "01 02", 5},
        {"KORDİS", "Kordis Motor", 2, Suffix, "KD", 5, 2.0, 1.15, "04", 5},
        {"MERPAR", "Merpar Yedek Parça", 0, Slash, "MP", 3, 2.5, 0.80, "01 03 09", 12},
        {"NEVSAN", "Nevsan Filtre", 0, Spaced, "NS", 5, 2.0, 0.75, "02 12", 12},
        {"OTAPAR", "Otapar Aydınlatma", 0, Dotted, "35.", 6, 1.5, 0.80, "08 09", 12},
        {"PİRSAN", "Pirsan Elektrik", 0, Letters, "PS", 4, 1.5, 0.85, "05 10", 10},
        {"REMTAŞ", "Remtaş Motor", 0, Slash, "R", 3, 2.0, 0.85, "04 11", 10},
        {"SELPAR", "Selpar Debriyaj", 0, Letters, "SP", 4, 1.5, 0.90, "07 03", 10},
        {"TEKDUR", "Tekdur Rulman", 1, Dashed, "8821", 6, 1.5, 1.10, "11", 5},
        {"VALDEN", "Valden Klima ve Aydınlatma", 2, Letters, "VD", 4, 1.5, 1.20, "06 08", 5},
        {"YILPAR", "Yılpar Otomotiv", 0, Spaced, "YP", 5, 2.0, 0.80, "01 04", 12},
        {"ZORVA", "Zorva Parts", 2, Slash, "Z", 3, 1.5, 1.10, "02 05", 5},
        {"AKSELPAR", "Akselpar Süspansiyon", 0, Letters, "AK", 4, 2.0, 0.80, "03", 12},
        {"DEMPAR", "Dempar Motor ve Şanzıman", 0, Dotted, "52.", 6, 1.5, 0.85, "04 07", 10},
        {"ERGOMA", "Ergoma Kimya", 2, Suffix, "EG", 5, 1.0, 1.10, "12 10", 5},
        {"FİLVEX", "Filvex Filtre", 0, Letters, "FX", 4, 2.0, 0.85, "02", 10},
    };
    // The vector is never changed after it is built, and every string in it is a literal with
    // static storage, so the const char* fields stay valid as long as the reference does.
    return list;
}

// Holds the twelve main categories with codes "01" to "12" in order. Brand::mains lists these
// codes, and the first two characters of every SubCategory code repeat one of them. The codes are
// strings, so "01" keeps its leading zero.
const std::vector<MainCategory>& mainCategories() {
    // C++11 initialises a function-local static only once, even when first calls run at the same
    // time, so none of these lists needs a lock.
    static const std::vector<MainCategory> list = {
        {"01", "Fren Sistemi"},
        {"02", "Filtreler"},
        {"03", "Süspansiyon ve Direksiyon"},
        {"04", "Motor Parçaları"},
        {"05", "Ateşleme ve Elektrik"},
        {"06", "Soğutma Sistemi"},
        {"07", "Debriyaj ve Aktarma"},
        {"08", "Aydınlatma"},
        {"09", "Kaporta ve Ayna"},
        {"10", "Silecek ve Cam"},
        {"11", "Rulman ve Kayış"},
        {"12", "Yağ ve Kimyasallar"},
    };
    return list;
}

// Holds 51 sub-categories grouped by main code, each under a four-digit code that begins with its
// main code; for example, "0405" falls under "04" Motor Parçaları. Positions are separated by "|",
// and an empty string means the part has no position, as with every filter under "02". In every
// row the minimum is no larger than the box and divides it evenly. For example, spark plugs (0501)
// have a minimum of 4 and a box of 4, and engine oil (1201) has a minimum of 1 and a box of 6.
const std::vector<SubCategory>& subCategories() {
    // A sub-category without vehicle fits (oils, chemicals, bulbs) names its variants as positions
    // and carries "*" in front of them.
    static const std::vector<SubCategory> list = {
        {"0101", "Fren Balatası", "FREN BALATASI", "ÖN|ARKA", 650, "TAKIM", 1, 1, "DİSK TİP FİŞLİ"},
        {"0102", "Fren Diski", "FREN DİSKİ", "ÖN|ARKA", 1100, "ADET", 2, 2, "HAVALI"},
        {"0103", "Fren Kampanası", "FREN KAMPANASI", "ARKA", 900, "ADET", 2, 2, ""},
        {"0104", "Fren Merkezi", "FREN ANA MERKEZİ", "", 1800, "ADET", 1, 1, "ABS'Lİ"},
        {"0105", "Fren Hortumu", "FREN HORTUMU", "ÖN|ARKA", 180, "ADET", 1, 10, ""},
        {"0106", "Kaliper", "FREN KALİPERİ", "ÖN SAĞ|ÖN SOL", 2600, "ADET", 1, 1, ""},
        {"0201", "Yağ Filtresi", "YAĞ FİLTRESİ", "", 160, "ADET", 1, 20, ""},
        {"0202", "Hava Filtresi", "HAVA FİLTRESİ", "", 240, "ADET", 1, 10, ""},
        {"0203", "Yakıt Filtresi", "YAKIT FİLTRESİ", "", 290, "ADET", 1, 10, ""},
        {"0204", "Polen Filtresi", "POLEN FİLTRESİ", "", 190, "ADET", 1, 10, "KARBONLU"},
        {"0301", "Amortisör", "AMORTİSÖR", "ÖN|ARKA", 1450, "ADET", 1, 1, "GAZLI"},
        {"0302", "Rotil", "ROTİL", "SAĞ|SOL", 320, "ADET", 1, 5, ""},
        {"0303", "Rot Başı", "ROT BAŞI", "SAĞ|SOL", 280, "ADET", 1, 5, ""},
        {"0304", "Salıncak", "SALINCAK", "ÖN SAĞ|ÖN SOL", 1250, "ADET", 1, 1, "BURÇLU"},
        {"0305", "Z Rot", "Z ROT", "ÖN|ARKA", 260, "ADET", 1, 5, ""},
        {"0306", "Helezon Yay", "HELEZON YAY", "ÖN|ARKA", 900, "ADET", 2, 2, ""},
        {"0401", "Triger Seti", "TRİGER SETİ", "", 2200, "TAKIM", 1, 1, "DEVİRDAİMLİ"},
        {"0402", "Triger Kayışı", "TRİGER KAYIŞI", "", 650, "ADET", 1, 5, ""},
        {"0403", "Devirdaim", "DEVİRDAİM POMPASI", "", 1300, "ADET", 1, 1, ""},
        {"0404", "Conta Takımı", "MOTOR CONTA TAKIMI", "", 1600, "TAKIM", 1, 1, "SKC'Lİ"},
        {"0405", "Piston", "PİSTON SEGMAN TAKIMI", "STD|0.50", 3400, "TAKIM", 1, 1, ""},
        {"0406", "Motor Takozu", "MOTOR TAKOZU", "SAĞ|SOL|ALT", 520, "ADET", 1, 2, ""},
        {"0501", "Buji", "BUJİ", "", 95, "ADET", 4, 4, "İRİDYUM UÇLU"},
        {"0502", "Ateşleme Bobini", "ATEŞLEME BOBİNİ", "", 1400, "ADET", 1, 1, ""},
        {"0503", "Alternatör", "ALTERNATÖR", "", 5200, "ADET", 1, 1, "90A"},
        {"0504", "Marş Motoru", "MARŞ MOTORU", "", 4800, "ADET", 1, 1, ""},
        {"0505", "Sensör", "ABS SENSÖRÜ", "ÖN|ARKA", 650, "ADET", 1, 1, ""},
        {"0601", "Radyatör", "MOTOR SU RADYATÖRÜ", "", 2900, "ADET", 1, 1, "MEKANİK"},
        {"0602", "Termostat", "TERMOSTAT", "", 450, "ADET", 1, 5, "88 DERECE"},
        {"0603", "Fan Motoru", "FAN MOTORU", "", 2100, "ADET", 1, 1, ""},
        {"0604", "Radyatör Hortumu", "RADYATÖR HORTUMU", "ALT|ÜST", 240, "ADET", 1, 5, ""},
        {"0701", "Debriyaj Seti", "DEBRİYAJ SETİ", "", 3600, "TAKIM", 1, 1, "BASKI BALATA RULMAN"},
        {"0702", "Volant", "ÇİFT KÜTLELİ VOLANT", "", 9500, "ADET", 1, 1, ""},
        {"0703", "Debriyaj Rulmanı", "DEBRİYAJ RULMANI", "", 480, "ADET", 1, 5, ""},
        {"0704", "Aks", "KOMPLE AKS", "SAĞ|SOL", 3900, "ADET", 1, 1, ""},
        {"0801", "Far", "FAR", "SAĞ|SOL", 4200, "ADET", 1, 1, "ELEKTRİKLİ"},
        {"0802", "Stop Lambası", "STOP LAMBASI", "SAĞ|SOL", 1300, "ADET", 1, 1, ""},
        {"0803", "Ampul", "AMPUL", "*H1 12V 55W|*H4 12V 60/55W|*H7 12V 55W|*P21W 12V", 45, "ADET", 10, 10,
         ""},
        {"0804", "Sis Farı", "SİS FARI", "SAĞ|SOL", 850, "ADET", 1, 1, ""},
        {"0901", "Dikiz Aynası", "DIŞ DİKİZ AYNASI", "SAĞ|SOL", 1500, "ADET", 1, 1, "ISITMALI"},
        {"0902", "Tampon", "TAMPON", "ÖN|ARKA", 2600, "ADET", 1, 1, "ASTARLI"},
        {"0903", "Çamurluk", "ÇAMURLUK", "ÖN SAĞ|ÖN SOL", 1900, "ADET", 1, 1, ""},
        {"1001", "Silecek Süpürgesi", "SİLECEK SÜPÜRGESİ", "SÜRÜCÜ|YOLCU|ARKA", 220, "ADET", 1, 10,
         "MUZ TİPİ"},
        {"1002", "Cam Krikosu", "CAM KRİKOSU", "ÖN SAĞ|ÖN SOL", 950, "ADET", 1, 1, "ELEKTRİKLİ"},
        {"1003", "Silecek Motoru", "SİLECEK MOTORU", "ÖN|ARKA", 1450, "ADET", 1, 1, ""},
        {"1101", "Teker Rulmanı", "TEKER RULMANI", "ÖN|ARKA", 750, "ADET", 1, 2, "ABS'Lİ"},
        {"1102", "V Kayışı", "V KAYIŞI", "", 210, "ADET", 1, 10, ""},
        {"1103", "Gergi Rulmanı", "GERGİ RULMANI", "", 520, "ADET", 1, 5, ""},
        {"1201", "Motor Yağı", "MOTOR YAĞI", "*5W30 1 LT|*5W30 4 LT|*10W40 4 LT|*0W20 5 LT|*5W40 5 LT", 1100,
         "ADET", 1, 6, "TAM SENTETİK"},
        {"1202", "Antifriz", "ANTİFRİZ", "*KIRMIZI 3 LT|*MAVİ 3 LT|*ORGANİK 1.5 LT", 280, "ADET", 1, 6, ""},
        {"1203", "Fren Hidroliği", "FREN HİDROLİĞİ", "*DOT 4 500 ML|*DOT 4 1 LT|*DOT 5.1 500 ML", 180, "ADET",
         1, 12, ""},
    };
    // Only 0803, 1201, 1202 and 1203 list "*" variants; every other row lists vehicle positions or
    // leaves the field empty.
    return list;
}

// Holds twelve vehicle makes, each with its models packed into one "|" string and a pattern for
// its own part numbers. Under the header's rule, "A999-99-999" gives one letter, three digits, a
// dash, two digits, a dash and three digits, eleven characters in all. "99999999" gives eight
// digits with no separator.
const std::vector<Make>& makes() {
    static const std::vector<Make> list = {
        {"KORSA", "ARDA|NEHİR|TOROS|ILGAZ|POYRAZ|DERİN", "9999 999 999"},
        {"VELTA", "MERİÇ|DİCLE|FIRAT|TUNA|GEDİZ|SEYHAN", "9A9 999 999 A"},
        {"MERON", "KARTAL|ŞAHİN|DOĞAN|ATMACA|ÇAKIR", "99 99 9 999 999"},
        {"DAVENA", "LODOS|KUZEY|RÜZGAR|BORA|MELTEM", "A999-99-999"},
        {"TORAN", "ULUDAĞ|ERCİYES|KAÇKAR|AĞRI|HASAN", "99999-AA999"},
        {"LUMEX", "ALFA|BETA|GAMA|DELTA|SİGMA", "999 999 99 99"},
        {"SAVRA", "YILDIZ|AYDIN|ŞAFAK|TAN|GÜNEŞ", "9999.A9"},
        {"FORTEM", "ATLAS|KUTUP|ZİRVE|VADİ|ÇÖL", "AA99-9999-AA"},
        {"NOVARI", "PERLA|VİTA|NOVA|LUNA|STELLA", "99999999"},
        {"ZAGER", "TRAKYA|EGE|ANADOLU|MARMARA|KARADENİZ", "9999 A9"},
        {"HOLTA", "ÇINAR|MEŞE|SEDİR|ARDIÇ|KAVAK", "A9A 999 999"},
        {"PERVA", "OKYANUS|DENİZ|GÖL|IRMAK|KÖRFEZ", "99 9999 9999"},
    };
    return list;
}

// Holds six engine labels, three petrol and three diesel, each written as displacement followed by
// fuel. Unlike the tables above, these are bare strings with no code.
const std::vector<const char*>& engines() {
    static const std::vector<const char*> list = {"1.2 BENZİN", "1.4 BENZİN", "1.6 BENZİN",
                                                  "1.3 DİZEL",  "1.5 DİZEL",  "2.0 DİZEL"};
    return list;
}

// Holds fourteen sales regions coded "01" to "14". A city can appear more than once: İstanbul is
// split into "01" and "02", with area codes 212 and 216. A lookup by city name therefore does not
// give a single region, while the code does. District lists run from two names (Eskişehir) to six,
// separated by "|", and every row's branch is 0, 1 or 2.
const std::vector<Region>& regions() {
    static const std::vector<Region> list = {
        {"01", "İSTANBUL", "Bağcılar|Esenler|Şişli|Beylikdüzü|Küçükçekmece|Bayrampaşa", "212", 1},
        {"02", "İSTANBUL", "Kartal|Pendik|Ümraniye|Kadıköy|Maltepe|Tuzla", "216", 1},
        {"03", "ANKARA", "Yenimahalle|Altındağ|Keçiören|Etimesgut|Sincan|Çankaya", "312", 0},
        {"04", "İZMİR", "Bornova|Karabağlar|Çiğli|Buca|Bayraklı|Torbalı", "232", 2},
        {"05", "BURSA", "Osmangazi|Nilüfer|Yıldırım|İnegöl", "224", 1},
        {"06", "ANTALYA", "Kepez|Muratpaşa|Manavgat|Alanya", "242", 2},
        {"07", "ADANA", "Seyhan|Yüreğir|Çukurova|Ceyhan", "322", 0},
        {"08", "KONYA", "Selçuklu|Karatay|Meram|Ereğli", "332", 0},
        {"09", "KAYSERİ", "Kocasinan|Melikgazi|Talas", "352", 0},
        {"10", "SAMSUN", "İlkadım|Atakum|Bafra|Çarşamba", "362", 0},
        {"11", "TRABZON", "Ortahisar|Akçaabat|Of", "462", 0},
        {"12", "DİYARBAKIR", "Bağlar|Kayapınar|Yenişehir", "412", 0},
        {"13", "GAZİANTEP", "Şahinbey|Şehitkamil|Nizip", "342", 0},
        {"14", "ESKİŞEHİR", "Odunpazarı|Tepebaşı", "222", 0},
    };
    return list;
}

// Holds sixty surnames in a fixed order, so a given index always gives the same name.
const std::vector<const char*>& surnames() {
    static const std::vector<const char*> list = {
        "Yılmaz",  "Kaya",   "Demir",  "Şahin",   "Çelik",   "Yıldız",  "Yıldırım", "Öztürk",  "Aydın",
        "Özdemir", "Arslan", "Doğan",  "Kılıç",   "Aslan",   "Çetin",   "Kara",     "Koç",     "Kurt",
        "Özkan",   "Şimşek", "Polat",  "Korkmaz", "Karaca",  "Akın",    "Bulut",    "Güneş",   "Kaplan",
        "Tekin",   "Ünal",   "Güler",  "Aksoy",   "Keskin",  "Ateş",    "Avcı",     "Bozkurt", "Sarı",
        "Acar",    "Altun",  "Coşkun", "Gök",     "Uçar",    "Türkmen", "Erdem",    "Duman",   "Karakaya",
        "Bayram",  "Işık",   "Özer",   "Tunç",    "Akbulut", "Uysal",   "Önal",     "Sevim",   "Çakır",
        "Eren",    "Yavuz",  "Ekinci", "Taş",     "Şen",     "Oğuz",
    };
    return list;
}

// Holds thirty-two first names; paired with the sixty surnames above, they give 32 × 60 = 1920
// distinct full names.
const std::vector<const char*>& firstNames() {
    static const std::vector<const char*> list = {
        "Ahmet", "Mehmet", "Mustafa", "Ali",   "Hasan", "Hüseyin", "İbrahim", "Murat",
        "Emre",  "Burak",  "Serkan",  "Kemal", "Osman", "Yusuf",   "Ömer",    "Halil",
        "Cem",   "Tolga",  "Volkan",  "Selim", "Ayşe",  "Fatma",   "Zeynep",  "Elif",
        "Emine", "Hatice", "Gül",     "Derya", "Seda",  "Özlem",   "Şule",    "İpek",
    };
    return list;
}

// Holds thirty trade words. Some of them repeat words from other tables: "Şimşek" is also a
// surname and "Toros" is also a KORSA model. Drawing from more than one list can therefore repeat
// a word.
const std::vector<const char*>& tradeWords() {
    static const std::vector<const char*> list = {
        "Anadolu",   "Başkent", "Yıldız", "Güven", "Birlik", "Kardeşler", "Ege",   "Akdeniz",
        "Karadeniz", "Marmara", "Toros",  "Doğu",  "Batı",   "Kuzey",     "Güney", "Hilal",
        "Zafer",     "Umut",    "Ekol",   "Eksen", "Mert",   "Pınar",     "Tan",   "Çınar",
        "Atlas",     "Şimşek",  "Özgür",  "Beyaz", "Mavi",   "Aras",
    };
    return list;
}

// Holds fifteen street names, with the "Cad." abbreviation already part of the string where it is
// used. Three of the entries are industrial sites or a market rather than streets.
const std::vector<const char*>& streets() {
    static const std::vector<const char*> list = {
        "Atatürk Cad.",         "Cumhuriyet Cad.",   "İstiklal Cad.",       "Sanayi Cad.",
        "Gazi Bulvarı",         "Fevzi Çakmak Cad.", "Mimar Sinan Cad.",    "Hürriyet Cad.",
        "İnönü Cad.",           "Oto Sanayi Sitesi", "Küçük Sanayi Sitesi", "Yedek Parçacılar Çarşısı",
        "Kazım Karabekir Cad.", "Menderes Cad.",     "Çevre Yolu",
    };
    return list;
}

} // namespace server::demodata::vocabulary
