#pragma once

#include "ui/controls/TPanelTransparent.h"

#include <QPixmap>

#include <memory>

class Pacer;
class PictureBox;
class TVexAdvScrollBox;

enum class TOrientacao { PHorizontal, PVertical };

// A strip of tiles: a background picture, an arrow at each end and the scroll area
// between them. An arrow click scrolls by one tile width (160 pixels) in slowing
// steps, paced through the injected Pacer, then shows or hides the arrows depending
// on whether an end was reached.
class TPanelCarrossel : public TPanelTransparent
{
    Q_OBJECT
public:
    // Without a pacer the strip waits on a local event loop.
    explicit TPanelCarrossel(QWidget *parent = nullptr, Pacer *pacer = nullptr);
    ~TPanelCarrossel() override;

    void setPacer(Pacer *pacer);

    QPixmap ImagemDeFundo() const;
    void setImagemDeFundo(const QPixmap &picture);
    QPixmap SetaEsquerda() const;
    void setSetaEsquerda(const QPixmap &picture);
    QPixmap SetaDireita() const;
    void setSetaDireita(const QPixmap &picture);

    TOrientacao Orientacao = TOrientacao::PHorizontal;

    // Software type "0" or "1" colours the scroll area; other values change nothing.
    // Under "1" the strip has no background picture: it paints a panel of its colour
    // behind the scroll area and holds both arrows inside it, as far from its edges.
    void SetColor(const QString &sistema);

    // The panel painted under software type "1"; empty otherwise.
    QRect panelRect() const;

    // The arrow clicks, also reachable from code.
    void scrollRight();
    void scrollLeft();

    PictureBox *ImageFundo = nullptr;
    PictureBox *ImageSetaEsquerda = nullptr;
    PictureBox *ImageSetaDireita = nullptr;
    TVexAdvScrollBox *ScrollBoxCarrossel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scrollBy(int direction);
    void layoutParts();

    Pacer *m_pacer = nullptr;
    std::unique_ptr<Pacer> m_ownPacer;
    int m_scrollHeight = 0;
    bool m_ownPanel = false;
    bool m_scrolling = false;
    // Arrow clicks not yet moved: right counts up, left down.
    int m_pendingClicks = 0;
};
