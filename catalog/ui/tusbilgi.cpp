/*
 * Shows a fixed-size, read-only panel of keyboard shortcuts with a Tamam button that accepts the
 * dialog. The left list is always shown. The right list is shown only when salesman is true, and
 * the window width switches between the two fixed widths to match.
 */
#include "tusbilgi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

// Fixed window widths for the two cases and the shared height.
constexpr int kSalesmanWidth = 541;
constexpr int kCustomerWidth = 235;
constexpr int kHeight = 290;

using Shortcut = std::pair<const char*, const char*>;

// Builds a two-column list of key and action with bold keys. It offers no selection, editing or
// focus. The key column is sized to its content plus 10 px.
QTreeWidget* shortcutList(const QString& name, std::initializer_list<Shortcut> shortcuts, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFocusPolicy(Qt::NoFocus);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    QFont keyFont = list->font();
    keyFont.setBold(true);
    for (const auto& [key, action] : shortcuts) {
        auto* item = new QTreeWidgetItem(list, {QString::fromUtf8(key), QString::fromUtf8(action)});
        item->setFont(0, keyFont);
        // Enabled only, so an item can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(1, QSize(0, 20)); // a little air between the rows
    }
    list->resizeColumnToContents(0);
    list->setColumnWidth(0, list->columnWidth(0) + 10);
    return list;
}

} // namespace

TfrmTusBilgi::TfrmTusBilgi(bool salesman, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TfrmTusBilgi"));
    setWindowTitle(QStringLiteral("Tuş Bilgisi"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    m_group = new QGroupBox(QStringLiteral("Kısa Yollar"), this);
    m_group->setObjectName(QStringLiteral("grpKisaYollar"));
    auto* lists = new QHBoxLayout(m_group);
    lists->setContentsMargins(6, 6, 6, 6);
    m_left = shortcutList(QStringLiteral("lbKisaYollar1"),
                          {{"Enter", "Bul"},
                           {"F3", "Temizle"},
                           {"F12", "İskonto Ekranı"},
                           {"Ctrl + F", "Hızlı Arama"},
                           {"Ctrl + S", "Sepet"},
                           {"Ctrl + R", "Resim"},
                           {"Ctrl + H", "Hesap Makinası"},
                           {"Ctrl + D", "Muadil Stoklar"},
                           {"F11", "Banner Ekranı"}},
                          m_group);
    m_right = shortcutList(QStringLiteral("lbKisaYollar2"),
                           {{"Ctrl + M", "Plasiyer Açık Sepet Rehberi"},
                            {"Ctrl + N", "Tüm Plasiyer Açık Sepet Rehberi"},
                            {"Ctrl + B", "Müşteri Açık Sepet Rehberi"},
                            {"Ctrl + 1", "Müşteri Değiştirme Rehberi"},
                            {"Ctrl + X", "Müşteri Bilgileri"}},
                           m_group);
    // The left list keeps the customer window's width; the right one takes what the salesman's adds.
    m_left->setFixedWidth(kCustomerWidth - 32);
    // With the customer width of 235, the left list is 235 − 32 = 203 px wide.
    lists->addWidget(m_left);
    lists->addWidget(m_right, 1);
    // The right list still takes part in the layout; hiding it leaves the left list alone in the
    // narrower window.
    m_right->setVisible(salesman);
    // The group is for reading only: it takes no input, but keeps the normal text colours.
    QPalette readable = m_group->palette();
    // A disabled widget draws with the Disabled palette, so copying the Active colours into it
    // keeps the lists from greying out.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::Base, QPalette::AlternateBase})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    m_group->setPalette(readable);
    m_group->setEnabled(false);
    outer->addWidget(m_group, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnTamam =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/olumlu.svg")), QStringLiteral("Tamam"), this);
    m_btnTamam->setObjectName(QStringLiteral("btnTamam"));
    m_btnTamam->setMinimumWidth(90);
    // As the default button, Tamam is pressed by Enter.
    m_btnTamam->setDefault(true);
    connect(m_btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_btnTamam);
    outer->addLayout(buttons);

    // The fixed size follows the salesman flag, so the user cannot resize the window.
    setFixedSize(salesman ? kSalesmanWidth : kCustomerWidth, kHeight);
}

} // namespace catalog::ui
