#include "ui/controls/TPanelCarrossel.h"

#include "ui/controls/BrandColor.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/EventLoopPacer.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TVexAdvScrollBox.h"

#include <QPainter>

namespace {

// One arrow click: 16 steps of 5 pixels 7 ms apart, 15 of 5 pixels and 5 of one
// pixel 15 ms apart; 160 pixels in all, slowing down towards the end.
struct ScrollPhase
{
    int steps;
    int pixels;
    int pauseMs;
};
constexpr ScrollPhase kScrollPhases[] = {{16, 5, 7}, {15, 5, 15}, {5, 1, 15}};

// Inside the strip's own panel: from the panel's edge to an arrow, and from an arrow to the
// scroll area. Small enough that four tiles of 160 pixels still show whole.
constexpr int kPanelInset = 3;
constexpr int kPanelGap = 3;

} // namespace

TPanelCarrossel::TPanelCarrossel(QWidget *parent, Pacer *pacer)
    : TPanelTransparent(parent), m_pacer(pacer)
{
    if (!m_pacer) {
        m_ownPacer = std::make_unique<EventLoopPacer>();
        m_pacer = m_ownPacer.get();
    }
    resize(185, 270);

    ImageFundo = new PictureBox(this);
    ImageFundo->setObjectName(QStringLiteral("ImageFundo"));
    ImageFundo->setStretch(true);

    ImageSetaEsquerda = new PictureBox(this);
    ImageSetaEsquerda->setObjectName(QStringLiteral("ImageSetaEsquerda"));
    ImageSetaEsquerda->setCenter(true);
    ImageSetaEsquerda->setCursor(Qt::PointingHandCursor);
    ImageSetaEsquerda->setKeyboardButton(true);
    ImageSetaEsquerda->setRepeatClicks(true);
    ImageSetaEsquerda->setPicture(
        ControlPictures::fixed(QStringLiteral("definicao/botoes/btn_gr_left_active.png")));

    ImageSetaDireita = new PictureBox(this);
    ImageSetaDireita->setObjectName(QStringLiteral("ImageSetaDireita"));
    ImageSetaDireita->setCenter(true);
    ImageSetaDireita->setCursor(Qt::PointingHandCursor);
    ImageSetaDireita->setKeyboardButton(true);
    ImageSetaDireita->setRepeatClicks(true);
    ImageSetaDireita->setPicture(
        ControlPictures::fixed(QStringLiteral("definicao/botoes/btn_gr_right_active.png")));

    ScrollBoxCarrossel = new TVexAdvScrollBox(this);
    ScrollBoxCarrossel->setObjectName(QStringLiteral("ScrollBoxCarrossel"));
    // The scroll area keeps the height it got at creation, so that its (hidden)
    // bottom edge stays below the strips that are made lower afterwards.
    m_scrollHeight = height() + 5;

    connect(ImageSetaEsquerda, &PictureBox::clicked, this, &TPanelCarrossel::scrollLeft);
    connect(ImageSetaDireita, &PictureBox::clicked, this, &TPanelCarrossel::scrollRight);
    layoutParts();
}

TPanelCarrossel::~TPanelCarrossel() = default;

void TPanelCarrossel::setPacer(Pacer *pacer)
{
    m_pacer = pacer ? pacer : m_ownPacer.get();
    if (!m_pacer) {
        m_ownPacer = std::make_unique<EventLoopPacer>();
        m_pacer = m_ownPacer.get();
    }
}

QPixmap TPanelCarrossel::ImagemDeFundo() const
{
    return ImageFundo->picture();
}

void TPanelCarrossel::setImagemDeFundo(const QPixmap &picture)
{
    ImageFundo->setPicture(picture);
}

QPixmap TPanelCarrossel::SetaEsquerda() const
{
    return ImageSetaEsquerda->picture();
}

void TPanelCarrossel::setSetaEsquerda(const QPixmap &picture)
{
    ImageSetaEsquerda->setPicture(picture);
    layoutParts();
}

QPixmap TPanelCarrossel::SetaDireita() const
{
    return ImageSetaDireita->picture();
}

void TPanelCarrossel::setSetaDireita(const QPixmap &picture)
{
    ImageSetaDireita->setPicture(picture);
    layoutParts();
}

void TPanelCarrossel::SetColor(const QString &sistema)
{
    if (const auto color = colorForSoftwareType(sistema)) {
        setColor(*color);
        ScrollBoxCarrossel->setColor(*color);
    }
    m_ownPanel = sistema == QLatin1String("1");
    layoutParts();
    update();
}

QRect TPanelCarrossel::panelRect() const
{
    if (!m_ownPanel)
        return {};
    // As high as the scroll area, cut at the strip's bottom like it.
    return QRect(0, 10, width(), qMax(0, qMin(m_scrollHeight, height() - 10)));
}

void TPanelCarrossel::paintEvent(QPaintEvent *)
{
    if (!m_ownPanel || !color().isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawRoundedRect(panelRect(), 6, 6);
}

void TPanelCarrossel::resizeEvent(QResizeEvent *event)
{
    TPanelTransparent::resizeEvent(event);
    layoutParts();
}

void TPanelCarrossel::layoutParts()
{
    ImageFundo->setGeometry(rect());
    const int leftWidth = ImageSetaEsquerda->picture().deviceIndependentSize().toSize().width();
    const int rightWidth = ImageSetaDireita->picture().deviceIndependentSize().toSize().width();
    if (m_ownPanel) {
        const QRect panel = panelRect();
        ImageSetaEsquerda->setGeometry(panel.left() + kPanelInset, panel.top(), leftWidth,
                                       panel.height());
        ImageSetaDireita->setGeometry(panel.right() + 1 - kPanelInset - rightWidth, panel.top(),
                                      rightWidth, panel.height());
        const int left = ImageSetaEsquerda->geometry().right() + 1 + kPanelGap;
        const int right = ImageSetaDireita->x() - kPanelGap;
        ScrollBoxCarrossel->setGeometry(left, 10, qMax(0, right - left), m_scrollHeight);
        return;
    }
    ImageSetaEsquerda->setGeometry(0, 0, leftWidth, height());
    ImageSetaDireita->setGeometry(width() - rightWidth, 0, rightWidth, height());
    ScrollBoxCarrossel->setGeometry(leftWidth + 6, 10,
                                    qMax(0, width() - leftWidth - rightWidth - 13), m_scrollHeight);
}

void TPanelCarrossel::scrollRight()
{
    scrollBy(1);
}

void TPanelCarrossel::scrollLeft()
{
    scrollBy(-1);
}

void TPanelCarrossel::scrollBy(int direction)
{
    if (ScrollBoxCarrossel->tileCount() == 0)
        return;
    // A click while the strip still moves is kept: the strip goes on by one tile for each
    // click once the running one has arrived (clicks the other way take tiles back).
    m_pendingClicks += direction;
    if (m_scrolling)
        return;
    m_scrolling = true;
    while (m_pendingClicks != 0) {
        direction = m_pendingClicks > 0 ? 1 : -1;
        m_pendingClicks -= direction;
        const int end = direction > 0 ? ScrollBoxCarrossel->maxPosition() : 0;
        // Clicks past the end of the strip have nothing to move.
        if (ScrollBoxCarrossel->position() == end)
            continue;
        for (const ScrollPhase &phase : kScrollPhases) {
            for (int i = 0; i < phase.steps; ++i) {
                const int target = ScrollBoxCarrossel->position() + direction * phase.pixels;
                ScrollBoxCarrossel->setPosition(
                    qBound(0, target, ScrollBoxCarrossel->maxPosition()));
                m_pacer->wait(phase.pauseMs);
            }
        }
    }
    m_scrolling = false;

    const int p = ScrollBoxCarrossel->position();
    const int m = ScrollBoxCarrossel->maxPosition();
    const bool between = p > 0 && p < m;
    if (direction > 0) {
        ImageSetaDireita->setVisible(p != m);
        ImageSetaEsquerda->setVisible(p == m || between);
    } else {
        ImageSetaEsquerda->setVisible(p != 0);
        ImageSetaDireita->setVisible(p == 0 || between);
    }
}
