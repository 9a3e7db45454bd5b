#pragma once

#include "catalog/productpictures.h"

#include <QDialog>
#include <QLabel>
#include <QSqlDatabase>
#include <optional>

class QLineEdit;
class QTabWidget;

namespace catalog::ui {

// "Stok Resim": every picture of one item, one tab each. Opened over a result it steps through the
// result with "Geri" and "İleri", moving the opener's current row along; opened for one item the
// buttons do nothing. A tool window without a caption bar: it is moved by its background.
class TfrmResim : public QDialog {
    Q_OBJECT
public:
    TfrmResim(QSqlDatabase db, const QString& stokKodu, const QString& stokAdi,
              std::optional<catalog::PictureSteps> steps = std::nullopt, QWidget* parent = nullptr);

    // The pictures of the item in the code field, one tab each, the first one active.
    void showPictures();
    void btnGeriClick();
    void btnIleriClick();

    QTabWidget* pages() const { return m_pages; }
    QString stockCode() const;
    QString stockName() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int delta);
    void clearPages();

    QSqlDatabase m_db;
    std::optional<catalog::PictureSteps> m_steps;
    QLineEdit* m_stokKodu;
    QLineEdit* m_stokAdi;
    QTabWidget* m_pages;
    QWidget* m_background;
    QPoint m_dragOffset;
    bool m_shown = false;
};

// The picture of one tab: stretched to the tab (keeping its proportions) or at its natural size; a
// click switches between the two. An animation plays; a picture that cannot be shown leaves a
// message in its place.
class PictureView : public QLabel {
    Q_OBJECT
public:
    explicit PictureView(catalog::DecodedPicture picture, QWidget* parent = nullptr);

    bool stretched() const { return m_stretched; }
    bool isPlaceholder() const { return m_picture.kind == catalog::DecodedPicture::Kind::Placeholder; }
    bool isAnimation() const { return m_picture.kind == catalog::DecodedPicture::Kind::Animation; }
    void toggleSize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void present();

    catalog::DecodedPicture m_picture;
    bool m_stretched = true;
};

} // namespace catalog::ui
