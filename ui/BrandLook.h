#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

class BrandImages;
class PictureBox;
class QPushButton;
class QWidget;
class TPanelCarrossel;

// The look of the run's brand, by software type: "1" Celora, "0" Kivo, anything else
// none. The window and each page dress their own controls with it as they build them.
// The brand pictures that Sistema.ncs names are read once, when it is made, always in the
// same order, since a missing key answers the picture read before it.
class BrandLook
{
public:
    // No brand: the controls keep their plain look.
    BrandLook() = default;
    BrandLook(const QString &sistema, BrandImages &images);

    const QString &sistema() const { return m_sistema; }
    bool isKivo() const;
    bool isCelora() const;
    bool hasBrand() const { return isKivo() || isCelora(); }

    // The file of a picture key ("logo_sistema") as read when made; empty when the brand
    // reads no such picture.
    QString file(const QString &key) const;
    // Loaded without checking that the file exists: a missing one gives a null picture.
    QPixmap picture(const QString &key) const;
    // The picture key of a step of the step bar, by the step's picture name
    // ("ImageNavCentrais" gives "menu_central"); empty for an unknown step.
    static QString stepKey(const QString &stepPicture);

    // The window's background colour, its style sheet and title; shown on it.
    void dressWindow(QWidget *window) const;

    // A strip of tiles of a list page, with the small or the large background picture.
    enum class Strip { Small, Large };
    void dressCarousel(TPanelCarrossel *strip, Strip background) const;
    // The search and clear buttons of a list page show the brand's pictures, when it has
    // them, in place of their captions.
    void dressSearchButtons(QPushButton *search, QPushButton *clear) const;

private:
    QString m_sistema;
    QHash<QString, QString> m_files; // by key, as read when made
};

// Shows a picture file that may be an animation, running it while the picture is shown.
void setAnimatedPicture(PictureBox *target, const QString &file);
