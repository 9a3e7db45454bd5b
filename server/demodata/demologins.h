#pragma once

#include <QString>
#include <vector>

// The fixed logins of the demo data. The README lists them; tests log in with them.
namespace server::demodata::logins {

inline const QString kPassword = QStringLiteral("1234");
// The initial password: a login typed with it has to choose a new one at once.
inline const QString kInitialPassword = QStringLiteral("zuv");
inline constexpr int kTerminal = 1;

// Dealers (customer logins, login mode 1), password kPassword on terminal kTerminal.
inline const QString kDealer = QStringLiteral("120.01.001");
inline const QString kDealerInitial = QStringLiteral("120.01.002"); // password kInitialPassword
inline const QString kSiblingMain = QStringLiteral("120.02.001");   // with two sibling accounts
inline const QString kSibling2 = QStringLiteral("120.02.002");
inline const QString kSibling3 = QStringLiteral("120.02.003");
inline const QString kLockedInvoice = QStringLiteral("120.03.001"); // cari_durumu 'B'
inline const QString kLockedAll = QStringLiteral("120.03.002");     // cari_durumu 'C'

// Salesman-mode logins (login mode 0), password kPassword.
inline const QString kSalesman = QStringLiteral("PLS01"); // user type 1
inline const QString kStaff = QStringLiteral("MERKEZ");   // user type 2, approves orders
inline const QString kType3 = QStringLiteral("DEPO");     // user type 3, password of kType3Card
inline const QString kType4 = QStringLiteral("BOLGE");    // user type 4, password of kType4Card
inline const QString kType3Card = QStringLiteral("120.99.001");
inline const QString kType4Card = QStringLiteral("120.99.002");

// The database login written (enciphered) into a demo workstation's "Ayarlar.ini".
inline const QString kDatabaseUser = QStringLiteral("velmar");
inline const QString kDatabasePassword = QStringLiteral("demo");
inline const QString kDatabaseName = QStringLiteral("VELMAR");

struct DemoLogin {
    QString code;
    QString password;
    int loginMode; // 0 salesman/staff workstation, 1 customer workstation
    int userType;  // 0 dealer, 1 salesman, 2 staff, 3 and 4 further types
    int terminal;
    QString description;
};

inline std::vector<DemoLogin> all() {
    return {
        {kDealer, kPassword, 1, 0, kTerminal, QStringLiteral("Bayi")},
        {kDealerInitial, kInitialPassword, 1, 0, kTerminal,
         QStringLiteral("Bayi, ilk şifre (değiştirmesi gerekir)")},
        {kSiblingMain, kPassword, 1, 0, kTerminal, QStringLiteral("Bayi, iki kardeş hesabı var")},
        {kLockedInvoice, kPassword, 1, 0, kTerminal, QStringLiteral("Bayi, fatura işlemlerine kilitli (B)")},
        {kLockedAll, kPassword, 1, 0, kTerminal, QStringLiteral("Bayi, tüm işlemlere kilitli (C)")},
        {kSalesman, kPassword, 0, 1, kTerminal, QStringLiteral("Plasiyer")},
        {kStaff, kPassword, 0, 2, kTerminal, QStringLiteral("Merkez personeli, sipariş onaylar")},
        {kType3, kPassword, 0, 3, kTerminal, QStringLiteral("Kullanıcı tipi 3")},
        {kType4, kPassword, 0, 4, kTerminal, QStringLiteral("Kullanıcı tipi 4")},
    };
}

} // namespace server::demodata::logins
