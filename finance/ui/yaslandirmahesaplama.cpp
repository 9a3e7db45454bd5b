/*
 * Builds the special aging tab from three parts: a disabled header of read-only boxes, a read-only
 * grid over a SpecialAgingModel, and a total label. The boxes are made through box() and kept by
 * name in m_boxes. YaslandirmaRaporu2 reads the customer's view from AgingStore, gives its rows to
 * the model and writes the sum of the "tutar" column to the total label. When the view has rows,
 * it also fills the named boxes. showEvent repeats that load for the logged-in customer each time
 * the tab appears, provided the context allows loading.
 */
#include "yaslandirmahesaplama.h"

#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"
#include "finance/aging.h"
#include "readonlypanel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// Selected rows keep a white background (the GridSecim look), so the red of a due row is the
// grid's only colour.
// The header's boxes and captions keep dark text although the panel is disabled.
const char* const kHeaderStyle = R"(
QWidget#pnlYaslandirmaBaslik QLineEdit:disabled, QWidget#pnlYaslandirmaBaslik QLabel:disabled { color: black; }
)";

// Applies only to the view whose object name is grdYaslandirmaHesapView, which is set on the grid
// below; renaming that grid drops this style.
const char* const kGridStyle = R"(
QTableView#grdYaslandirmaHesapView { selection-background-color: white; selection-color: black;
                                     font-family: Tahoma; }
)";

} // namespace

// The model is created in the initializer list with the tab as parent, so it exists before the
// grid is bound to it and lives as long as the tab.
TabYaslandirma::TabYaslandirma(AgingContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new finance::SpecialAgingModel(this)) {
    setObjectName(QStringLiteral("tabYaslandirma"));
    setWindowTitle(QStringLiteral("Yaşlandırma Hesaplama"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // The header is disabled as a whole: its boxes can be read, not edited or focused.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlYaslandirmaBaslik"));
    // The selectors match the object name pnlYaslandirmaBaslik set on the line above, so the name
    // must be set for the dark text to apply.
    header->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(
        QStringLiteral("VADESİ GELEN FATURALARINIZ BİLGİNİZE SUNULMAK ÜZERE KIRMIZI İLE RENKLENDİRİLMİŞTİR."),
        header);
    note->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(180,0,0);"));
    // The note spans six columns. Each row() call puts its caption in column c and its field in
    // c+1, so the left block uses columns 0 to 3 (fields spanning 3 cover columns 1 to 3) and the
    // right block uses columns 4 and 5.
    grid->addWidget(note, 0, 0, 1, 6);
    // Captures grid and header by reference. Captions are narrow literals, decoded as UTF-8 so
    // their Turkish letters survive.
    const auto row = [&](int r, int c, const char* caption, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), header), r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    row(1, 0, "Kod:", box("edtKod"));
    row(2, 0, "Ünvanı :", box("edtUnvan"), 3);
    row(3, 0, "Adres :", box("edtAdres"), 3);
    // Il and Ilce share one grid cell through a nested layout inside a plain widget; that widget
    // then spans columns 1 to 3 like the address.
    auto* place = new QHBoxLayout;
    place->addWidget(box("edtIl"));
    place->addWidget(box("edtIlce"));
    auto* placeBox = new QWidget(header);
    placeBox->setLayout(place);
    place->setContentsMargins(0, 0, 0, 0);
    row(4, 0, "İl / İlçe", placeBox, 3);
    row(5, 0, "Telefon :", box("edtTelefon"));
    row(1, 4, "MKÖ:", box("edtMko"));
    row(2, 4, "OPS:", box("edtOps"));
    row(3, 4, "SCL:", box("edtScl"));
    row(4, 4, "NOT:", box("edtNot"));
    row(5, 4, "Toplam Gecikme Günü", box("edtGecikmeGun"));
    row(6, 4, "Kabuledilebilir Gecikme Günü :", box("edtKabulGun"));
    auto* control = new QHBoxLayout;
    control->setContentsMargins(0, 0, 0, 0);
    control->addWidget(box("edtVadeKontrol"));
    control->addWidget(box("edtVadeKontrolTutar"));
    auto* controlBox = new QWidget(header);
    controlBox->setLayout(control);
    row(6, 0, "Vade Kontrol  :", controlBox, 3);
    // Looked up by name in m_boxes, which box() filled above. A name not yet created would give a
    // null pointer from QHash::value.
    m_boxes.value(QStringLiteral("edtVadeKontrolTutar"))->setAlignment(Qt::AlignRight);
    // Only the field columns 3 and 5 take the spare width, so the captions keep their natural
    // size.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    disableKeepingText(header);
    layout->addWidget(header);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdYaslandirmaHesapView"));
    m_grid->setStyleSheet(QString::fromLatin1(kGridStyle));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    m_grid->setAlternatingRowColors(false); // red and plain rows only
    layout->addWidget(m_grid, 1);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblYaslandirmaHesapToplam"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_total);
}

// Creates a read-only edit owned by the tab and registers it under its object name, so
// YaslandirmaRaporu2 can set its text by the same name. It returns the edit for placement. A
// repeated name would replace the earlier entry in the hash.
QLineEdit* TabYaslandirma::box(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    m_boxes.insert(QLatin1String(name), edit);
    return edit;
}

// Only an AgingScopeError is caught: it is shown as an attention message and becomes false,
// leaving grid, total and boxes as they were. Any other exception passes to the caller.
bool TabYaslandirma::YaslandirmaRaporu2(const QString& cariKodu) {
    finance::SpecialAging view;
    try {
        view = finance::AgingStore(m_context.db(), *m_context.user).special(cariKodu);
    } catch (const finance::AgingScopeError& e) {
        core::ShowMessageDialog(e.message(), core::MessageAttention);
        return false;
    }
    // The grid and total are refreshed before the empty check. A customer with no items therefore
    // shows an empty grid and the total of no rows, while the boxes keep the previous customer's
    // text.
    m_model->setResult(view.rows);
    m_total->setText(QStringLiteral("Toplam: ") +
                     core::formatNumber(m_model->sum(QStringLiteral("tutar")), QStringLiteral("#,###.##")));
    if (!view.hasRows())
        return false;
    // Relies on every name used below having been created by box() in the constructor.
    const auto set = [this](const char* name, const QString& text) {
        m_boxes.value(QLatin1String(name))->setText(text);
    };
    set("edtKod", cariKodu);
    set("edtUnvan", view.cari.isim);
    set("edtAdres", view.cari.adres);
    set("edtIl", view.cari.il);
    set("edtIlce", view.cari.ilce);
    set("edtTelefon", view.cari.tel);
    set("edtMko", view.mko);
    set("edtOps", view.ops);
    set("edtScl", view.scl);
    set("edtNot", view.notText);
    set("edtVadeKontrol", view.vadeKontrol);
    set("edtVadeKontrolTutar", core::formatNumber(view.vadeKontrolTutar, QStringLiteral(",0.00;-,0.00")));
    set("edtGecikmeGun", QString::number(view.gecikmeGun));
    set("edtKabulGun", view.odemeVade.toString(QStringLiteral("dd.MM.yyyy")));
    // Shown only after the boxes are filled; it does not change the returned result.
    if (!view.outputsError.isEmpty())
        core::ShowMessageDialog(QStringLiteral("Hata : ") + view.outputsError, core::MessageAttention);
    return view.anyDue();
}

// Base handling runs first, then a reload on every show. Nothing loads when the context forbids
// it, when there is no user or when the user has no customer code. The returned flag is ignored.
void TabYaslandirma::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_context.mayLoad() && m_context.user && !m_context.user->CariKodu.isEmpty())
        YaslandirmaRaporu2(m_context.user->CariKodu);
}

} // namespace finance::ui
