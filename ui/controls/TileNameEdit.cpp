/*
 * Implements the tile name editor: it filters typed keys, raises Enter and leave signals,
 * alternates select-all on left clicks and shrinks names that do not fit. Text changes and resizes
 * both run fitText, which measures against room().
 */
#include "ui/controls/TileNameEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

TileNameEdit::TileNameEdit(const QString &forbidden, QWidget *parent)
    : QLineEdit(parent), m_forbidden(forbidden)
{
    setObjectName(u"EditNome"_s);
    setAlignment(Qt::AlignCenter);
    // Typed, pasted and programmatically set text are all re-checked.
    connect(this, &QLineEdit::textChanged, this, &TileNameEdit::fitText);
}

int TileNameEdit::room() const
{
    // Example: a 100 px content rectangle with text margins of 3 px each side leaves 100-3-3-4 =
    // 90 px.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    // QLineEdit keeps two pixels free on each side of its text.
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() -
           margins.left() - margins.right() - 4;
}

void TileNameEdit::fitText()
{
    // A name wider than the editor is written smaller (the style's "longName" look); one
    // still too wide keeps its whole text in the tooltip.
    const auto restyle = [this](bool longName) {
        // Re-polishing only on a real change avoids restyling on every keystroke; unpolish and
        // polish make the stylesheet's property selector apply.
        if (property("longName").toBool() == longName)
            return;
        setProperty("longName", longName);
        style()->unpolish(this);
        style()->polish(this);
    };
    ensurePolished();
    // Starts from the normal size each time, so a shortened name grows back.
    restyle(false);
    if (fontMetrics().horizontalAdvance(text()) > room())
        restyle(true);
    setToolTip(fontMetrics().horizontalAdvance(text()) > room() ? text() : QString());
}

void TileNameEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

QString TileNameEdit::forbiddenCharacters()
{
    return u"¨&§¬¢¹²³£<>~^?/|[]ºª°'\""_s;
}

QString TileNameEdit::forbiddenCharactersIcon()
{
    return forbiddenCharacters() + u"#;"_s;
}

void TileNameEdit::focusInEvent(QFocusEvent *event)
{
    // Taken on every focus gain, so changed() compares with the text at the start of this edit.
    m_remembered = text();
    QLineEdit::focusInEvent(event);
}

void TileNameEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectAllOnClick = true;
    // A pop-up of the editor itself (its context menu) is not leaving it.
    if (event->reason() != Qt::PopupFocusReason)
        emit left();
}

void TileNameEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_selectAllOnClick)
        selectAll();
    // Left clicks alternate: the first selects all, the second keeps the click's cursor, the third
    // selects all again; losing focus restarts at select-all.
    m_selectAllOnClick = !m_selectAllOnClick;
}

void TileNameEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    const QString typed = event->text();
    // Ctrl or Meta combinations pass through, so shortcuts on a forbidden character still work.
    if (typed.size() == 1 && m_forbidden.contains(typed.at(0)) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
