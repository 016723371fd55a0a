#pragma once

#include <QLineEdit>

// The name editor of a tile. It remembers its text when it receives the focus,
// alternates between selecting the whole text and leaving the selection to the
// click, and discards typed characters of its forbidden list (pasted text is not
// filtered). The tile decides what Enter and leaving the editor mean. A name too wide
// for it is written smaller, and whole in the tooltip when that is not enough.
class TileNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TileNameEdit(const QString &forbidden, QWidget *parent = nullptr);

    // Forbidden characters of the IR code and radio tiles.
    static QString forbiddenCharacters();
    // The icon tiles forbid "#" and ";" as well.
    static QString forbiddenCharactersIcon();

    QString rememberedText() const { return m_remembered; }
    bool changed() const { return text() != m_remembered; }

signals:
    void enterPressed();
    void left();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int room() const;
    void fitText();

    QString m_forbidden;
    QString m_remembered;
    bool m_selectAllOnClick = true;
};
