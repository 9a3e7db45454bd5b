#include "urunsepetlistesi.h"

namespace orders::ui {

TfrmUrunSepetListesi::TfrmUrunSepetListesi(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmUrunSepetListesi"));
    setWindowTitle(QStringLiteral("Ürünün Bulunduğu Sepetler"));
}

} // namespace orders::ui
