/*
 * Tests of the name editor on all three tile kinds: makeTile builds an icon, IR or radio tile and
 * exposes its TileNameEdit plus a way to hook the tile's save signal. Each test drives the editor
 * with UserInput events and checks the kept text, the selection or the number of saves. The
 * ControlsTest fixture supplies a temporary pictures folder.
 */
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TPanelIR.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/controls/TileNameEdit.h"

#include <functional>
#include <memory>

namespace {

// One tile of each kind behind the same small surface, so the editing rules can be
// checked on all three with one table.
struct AnyTile
{
    const char *kind;
    // Owns the tile; edit points into it and is valid only while widget lives.
    std::unique_ptr<QWidget> widget;
    TileNameEdit *edit;
    // Connects a handler to the tile's save event.
    std::function<void(std::function<void(QWidget *, TIdObject *)>)> setOnSave;
};

// Any kind other than "icon" or "ir" builds a radio tile, as "radio" does in the tables.
AnyTile makeTile(const char *kind)
{
    if (QLatin1String(kind) == QLatin1String("icon")) {
        auto tile = std::make_unique<TPanelIcon>();
        auto *raw = tile.get();
        // The icon tile's save signal is its own TPanelIcon::OnSave; the IR and radio tiles
        // connect to the shared PictureChoiceTile::OnSave.
        return {kind, std::move(tile), raw->EditNome,
                [raw](auto e) { QObject::connect(raw, &TPanelIcon::OnSave, std::move(e)); }};
    }
    if (QLatin1String(kind) == QLatin1String("ir")) {
        auto tile = std::make_unique<TPanelIR>();
        auto *raw = tile.get();
        return {kind, std::move(tile), raw->EditNome,
                [raw](auto e) { QObject::connect(raw, &PictureChoiceTile::OnSave, std::move(e)); }};
    }
    auto tile = std::make_unique<TPanelCortina>();
    auto *raw = tile.get();
    return {kind, std::move(tile), raw->EditNome,
            [raw](auto e) { QObject::connect(raw, &PictureChoiceTile::OnSave, std::move(e)); }};
}

using NameEditorTest = ControlsTest;

TEST_F(NameEditorTest, TypedCharactersAreFilteredPerTileKind)
{
    struct Case
    {
        const char *kind;
        const char *typed;
        const char *kept;
    };
    // Per the table, only the icon tile drops "#" and ";", while "&", "<" and ">" are dropped by
    // both icon and IR tiles.
    const Case cases[] = {
        {"icon", "a#b;c", "abc"},        {"ir", "a#b;c", "a#b;c"},     {"radio", "a#b;c", "a#b;c"},
        {"icon", "x&y<z>", "xyz"},       {"ir", "x&y<z>", "xyz"},      {"radio", "1/2|3", "123"},
        {"ir", "it's \"on\"", "its on"}, {"icon", "Sala 2", "Sala 2"},
    };
    for (const Case &c : cases) {
        // A fresh tile for each case, so no text carries over between rows.
        AnyTile tile = makeTile(c.kind);
        UserInput::focusIn(tile.edit);
        UserInput::type(tile.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(tile.edit->text(), QString::fromUtf8(c.kept)) << c.kind << " " << c.typed;
    }
    // Every character of the lists, including the non-ASCII ones.
    AnyTile ir = makeTile("ir");
    // Typed without a focus-in first, and still nothing is kept.
    UserInput::type(ir.edit, TileNameEdit::forbiddenCharacters());
    EXPECT_EQ(ir.edit->text(), QString());
    EXPECT_EQ(TileNameEdit::forbiddenCharacters().size(), 23);
    // The icon tile's list is two characters longer than the IR one.
    EXPECT_EQ(TileNameEdit::forbiddenCharactersIcon().size(), 25);
}

TEST_F(NameEditorTest, SavesOnEnterAndOnLeavingOnlyWhenTheTextChanged)
{
    struct Case
    {
        const char *kind;
        int savesPerCommit; // the IR and radio tiles also mark themselves modified
    };
    for (const Case &c : {Case{"icon", 1}, Case{"ir", 2}, Case{"radio", 2}}) {
        AnyTile tile = makeTile(c.kind);
        int saves = 0;
        // The sender must be the tile widget itself, not its editor.
        tile.setOnSave([&](QWidget *sender, TIdObject *) {
            EXPECT_EQ(sender, tile.widget.get());
            ++saves;
        });
        tile.edit->setText(QStringLiteral("Sala"));

        // Focus changes and Enter with the text unchanged since focus-in must not save.
        UserInput::focusIn(tile.edit);
        UserInput::focusOut(tile.edit);
        UserInput::focusIn(tile.edit);
        UserInput::pressEnter(tile.edit);
        EXPECT_EQ(saves, 0) << c.kind;

        // Changes the text, so the next Enter counts as a commit.
        UserInput::type(tile.edit, QStringLiteral("x"));
        UserInput::pressEnter(tile.edit);
        EXPECT_EQ(saves, c.savesPerCommit) << c.kind;
        // Enter does not renew the remembered text: leaving saves again.
        UserInput::focusOut(tile.edit);
        // Two commits in all, doubled for the tiles that save twice.
        EXPECT_EQ(saves, 2 * c.savesPerCommit) << c.kind;
    }
}

TEST_F(NameEditorTest, IconTileTurnsPastedDoubleQuotesIntoBlanksOnLeaving)
{
    TPanelIcon tile;
    QString saved;
    QObject::connect(&tile, &TPanelIcon::OnSave,
                     [&](QWidget *, TIdObject *) { saved = tile.Text(); });
    tile.setText(QStringLiteral("TV"));
    UserInput::focusIn(tile.EditNome);
    // Moves the cursor to the end without selecting, so the insert appends.
    tile.EditNome->end(false);
    tile.EditNome->insert(QStringLiteral(" 55\"")); // a paste is not filtered
    UserInput::focusOut(tile.EditNome);
    // "TV 55\"" becomes "TV 55 ": the quote is turned into a blank, and both the saved text and
    // the tile's text show it.
    EXPECT_EQ(saved, QStringLiteral("TV 55 "));
    EXPECT_EQ(tile.Text(), QStringLiteral("TV 55 "));
}

TEST_F(NameEditorTest, ClicksAlternateBetweenSelectingAllAndPlacingTheCursor)
{
    TPanelIcon tile;
    tile.resize(160, 147);
    tile.show();
    tile.setText(QStringLiteral("Lampada"));
    UserInput::focusIn(tile.EditNome);
    // Clicks land at the default point (4, 4) inside the editor.
    UserInput::click(tile.EditNome);
    EXPECT_EQ(tile.EditNome->selectedText(), QStringLiteral("Lampada"));
    UserInput::click(tile.EditNome);
    EXPECT_TRUE(tile.EditNome->selectedText().isEmpty());
    UserInput::click(tile.EditNome);
    EXPECT_EQ(tile.EditNome->selectedText(), QStringLiteral("Lampada"));
    // Leaving starts over with select-all, whatever the last click did.
    UserInput::focusOut(tile.EditNome);
    UserInput::focusIn(tile.EditNome);
    UserInput::click(tile.EditNome);
    EXPECT_EQ(tile.EditNome->selectedText(), QStringLiteral("Lampada"));
}

} // namespace
