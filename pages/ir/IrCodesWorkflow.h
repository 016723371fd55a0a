#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

class IrCodesView;
class TIRFuncao;
class Tiavs;
class Tiavscanais;
class Tiavsirs;

// The IR codes page without widgets: the codes (buttons) of the session's current remote
// control (current_canal), adding one, importing many from the IR code database, deleting
// one, and the name filter. Codes are only created here; the IR code dialog gives them
// their code text. Main thread.
class IrCodesWorkflow
{
public:
    static constexpr int TilesWithoutArrow = 4;
    static constexpr int RebuildAfterDeleteMs = 300;
    static constexpr int NewCodeIcon = 411;

    IrCodesWorkflow(PageServices services, IrCodesView &view);

    Tiavscanais *remote() const;
    Tiavs *blaster() const;
    int liveCodeCount() const;
    // "ADICIONAR" and "ADICIONAR VÁRIOS" show while the remote control holds at most 14
    // records.
    bool addButtonsShown() const;
    QList<Tiavsirs *> codesForTiles(const QString &search = {}) const;

    // "ADICIONAR": a new empty code, or the full message when the IR blaster has no room.
    Tiavsirs *AdicionarIRClick();
    // A new empty code while the remote control holds fewer than 16 records and the IR
    // blaster has a free slot.
    Tiavsirs *addNewIR();
    // Before the bulk dialog opens: false (the full message shown) when the IR blaster
    // has no room.
    bool bulkImportAllowed();
    // "IMPORTAR" of the bulk dialog: a code for each button in order while the IR blaster
    // and the remote control have room. Nothing is sent to the central. Returns the
    // number of codes created.
    int importButtons(const QList<const TIRFuncao *> &buttons);
    // A catalogue button's name as a code name: "&" → "e", "<" → "R", ">" → "F", and
    // "/", "\" and "'" → "_".
    static QString importedName(const QString &nome);

    void ApagaItemIR(Tiavsirs *code);

private:
    Tiavsirs *createCode(const QString &nome, const QString &codigo);
    void showFull();

    PageServices m_services;
    IrCodesView &m_view;
};
