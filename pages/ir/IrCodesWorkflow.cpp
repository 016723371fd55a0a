/*
 * Manages the codes of the session's current remote control. It lists live codes filtered by name
 * and creates new records in the session's database, each keyed by the lowest free slot of the
 * blaster. It imports catalogue buttons as codes and deletes codes by marking or removing them,
 * then rebuilds the tiles after a delay. Capacity checks go through IrLimits: live codes across
 * the whole blaster against its slots, and the remote's record count against the add limits.
 */
#include "pages/ir/IrCodesWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "model/EstruturaDeDados.h"
#include "model/IrCodeDatabaseRecords.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/ir/IrLimits.h"
#include "pages/ir/IrPageViews.h"
#include "pages/ir/IrRecordRemoval.h"

using namespace Qt::StringLiterals;

IrCodesWorkflow::IrCodesWorkflow(PageServices services, IrCodesView &view)
    : m_services(std::move(services)), m_view(view)
{}

Tiavscanais *IrCodesWorkflow::remote() const
{
    return m_services.session.current_canal;
}

Tiavs *IrCodesWorkflow::blaster() const
{
    const Tiavscanais *canal = remote();
    // When the remote has no parent blaster, the session's current blaster is used instead.
    return canal && canal->iav_pai ? canal->iav_pai : m_services.session.current_iav;
}

int IrCodesWorkflow::liveCodeCount() const
{
    return IrLimits::liveCodes(remote());
}

bool IrCodesWorkflow::addButtonsShown() const
{
    const Tiavscanais *canal = remote();
    // Counts every record, pending deletions included: 14 records keep the buttons, 15 hide them.
    return canal && canal->liavsirs.Count() <= IrLimits::AddShownUpTo;
}

QList<Tiavsirs *> IrCodesWorkflow::codesForTiles(const QString &search) const
{
    QList<Tiavsirs *> shown;
    const Tiavscanais *canal = remote();
    if (!canal)
        return shown;
    // When showsAll accepts the search, every live code is listed; otherwise a code matches when
    // its trimmed, lower-cased name contains the trimmed, lower-cased search.
    const bool all = DevicesWorkflow::showsAll(search);
    const QString wanted = search.trimmed().toLower();
    for (Tiavsirs *code : canal->liavsirs) {
        if (!IrLimits::live(code))
            continue;
        if (all || code->nome.trimmed().toLower().contains(wanted))
            shown.append(code);
    }
    return shown;
}

void IrCodesWorkflow::showFull()
{
    m_services.ui.showMessage(MSG_IAV_CHEIO, MessageIcon::Information, MessageButtons::Ok, u""_s);
}

Tiavsirs *IrCodesWorkflow::AdicionarIRClick()
{
    m_services.traceLine(u"add new IR"_s);
    // IrsDisponiveis counts live codes only, so createCode can still fail when pending deletions
    // hold the remaining slots; addNewIR then shows the same message.
    if (!IrLimits::IrsDisponiveis(blaster())) {
        showFull();
        return nullptr;
    }
    return addNewIR();
}

Tiavsirs *IrCodesWorkflow::createCode(const QString &nome, const QString &codigo)
{
    Tiavscanais *canal = remote();
    TBancoDados *db = m_services.session.current_bancodados();
    // A key of 0 means all 72 slots are held, pending deletions included.
    const int key = IrLimits::GetIRID(blaster());
    // Every slot may be held by codes still waiting for their deletion to be uploaded:
    // a new code then has no slot of its own and is not made.
    if (!canal || !db || key == 0)
        return nullptr;
    Tiavsirs *code = db->addIrCode(canal);
    // id 0 marks a record never uploaded, and modificado makes the next upload send it.
    code->id = 0;
    code->iavs_canais_id = canal->id;
    code->icones_id = NewCodeIcon;
    code->nome = nome;
    code->codigo = codigo;
    code->modificado = true;
    code->learning = 0;
    code->key = key;
    return code;
}

Tiavsirs *IrCodesWorkflow::addNewIR()
{
    Tiavscanais *canal = remote();
    // Pending deletions count here, so 16 records stop additions even if some are marked.
    if (!canal || canal->liavsirs.Count() >= IrLimits::MaxRecordsPerRemote)
        return nullptr;
    Tiavsirs *code = createCode(STR_IR_NOVO + canal->nome, {});
    if (!code) {
        showFull();
        return nullptr;
    }
    m_view.makeScrollBoxIAVsCanaisIRs(true);
    return code;
}

bool IrCodesWorkflow::bulkImportAllowed()
{
    m_services.traceLine(u"add multiple IRS"_s);
    if (IrLimits::IrsDisponiveis(blaster()))
        return true;
    showFull();
    return false;
}

QString IrCodesWorkflow::importedName(const QString &nome)
{
    QString name = nome;
    // Example: "A<B" becomes "ARB" and "Vol/+" becomes "Vol_+".
    name.replace(u'&', u'e').replace(u'<', u'R').replace(u'>', u'F');
    for (const QChar c : {u'/', u'\\', u'\''})
        name.replace(c, u'_');
    return name;
}

int IrCodesWorkflow::importButtons(const QList<const TIRFuncao *> &buttons)
{
    // Example: a blaster with 70 live codes leaves free at 2, so at most two codes are created.
    int free = IrLimits::MaxCodesPerBlaster - IrLimits::liveCodes(blaster());
    int created = 0;
    for (const TIRFuncao *button : buttons) {
        // liveCodeCount is re-read after each creation, so the remote can end with 15 live codes:
        // with 13 live, two are created.
        if (free <= 0 || liveCodeCount() > IrLimits::AddShownUpTo)
            break;
        // createCode fails when no slot is free or there is no remote or database; the loop stops
        // and the count covers only the codes created.
        if (!createCode(importedName(button->nome), button->FuncaoIR))
            break;
        --free;
        ++created;
    }
    return created;
}

void IrCodesWorkflow::ApagaItemIR(Tiavsirs *code)
{
    Session &session = m_services.session;
    Tiavscanais *canal = code->iav_canal;
    // The code's own remote becomes current, so the rebuild shows the remote the code came from.
    session.current_canal = canal;
    // Only a never-uploaded code is taken out of the list; an uploaded one stays, marked, and
    // drops out of the tiles because live excludes it.
    if (markForRemoval(code) && canal)
        canal->liavsirs.Remove(code);
    m_services.traceLine(u"deleting ir:"_s + code->nome);
    // The tiles are rebuilt and ptodelete is cleared only after RebuildAfterDeleteMs.
    m_services.pacer.later(RebuildAfterDeleteMs, [this] {
        m_view.makeScrollBoxIAVsCanaisIRs(false);
        m_services.session.ptodelete = nullptr;
    });
}
