#pragma once

#include <QString>

class BrandImages;
class PictureBox;
class TfrmAbout;
class TMainEstrutura;

// The brand's pictures, colours and caption on the main window and the wait pop-up:
// software type "1" Celora, "0" Kivo, anything else nothing. The pictures are those that
// Sistema.ncs names.
void applyBrandLook(const QString &sistema, BrandImages &images, TMainEstrutura *window,
                    TfrmAbout *about);

// What both brands share: strip widths and colours, the running wait animation.
void applyCommonLook(const QString &sistema, TMainEstrutura *window, TfrmAbout *about);

// The caption of the Celora brand.
QString celoraProductTitle();

// Shows a picture file that may be an animation, running it.
void setAnimatedPicture(PictureBox *target, const QString &file);
