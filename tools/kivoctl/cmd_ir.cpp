/*
 * Implements the kivoctl "ir" command, whose first argument picks one of six subcommands; each
 * prints JSON and returns 0, or 1 when a result is not good, and errors are thrown as
 * CommandError. convert and check work offline on a hex signal or on code text. catalogue reads
 * the IR code database file in the program folder. learn, store and test open a central through
 * IrSession and drive its IrCodeExchange, waiting on its signals with runEventsFor for up to
 * --wait milliseconds. The converter library is unpacked from resources before convert and learn.
 */
#include "lan/TcpConnectionHost.h"
#include "lan/ir/IrCodeText.h"
#include "lan/ir/IrConverterCall.h"
#include "model/EstruturaDeDados.h"
#include "model/IrCatalogue.h"
#include "model/IrCodeDatabaseRecords.h"
#include "model/Session.h"
#include "model/TDataModule1.h"
#include "pages/ir/IrCodeExchange.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/OpenedCentral.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Used by learn and store as the --wait value in milliseconds when that option is absent.
constexpr int DefaultWaitMs = 4000;

// Reads an integer option. An absent or empty option yields fallback, or throws as required when
// there is none. Base 0 lets toInt accept decimal, 0x hex or leading-0 octal, so "0x10" gives 16.
// A value that does not parse, or is below min, throws.
int intOption(const CommandContext &context, const QString &name, std::optional<int> fallback,
              int min)
{
    const QString text = context.option(name);
    if (text.isEmpty()) {
        if (!fallback)
            throw CommandError(toStd(name + u" is required"_s));
        return *fallback;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    if (!ok || value < min)
        throw CommandError(toStd(name + u" wants a number of at least "_s + QString::number(min)));
    return value;
}

// The converter travels inside kivoctl like inside the program, which unpacks it into its
// writable folder; kivoctl does the same when the library is not there yet.
void unpackConverter()
{
    // A file already at the target is kept as it is and never overwritten.
    const QString target = irConverterLibraryPath();
    if (QFile::exists(target))
        return;
    QFile in(u":/irconv/libuniir.so"_s);
    QSaveFile out(target);
    // If either file fails to open, nothing is written and no error is raised; convert checks for
    // the library afterwards.
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
        out.write(in.readAll());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // partial write leaves no half library at the target path.
        out.commit();
    }
}

// The opened central with the IR exchange working on it.
struct IrSession : OpenedCentral
{
    // exchange is constructed from *services; declared first, services is destroyed after
    // exchange.
    std::unique_ptr<PageServices> services;
    std::unique_ptr<IrCodeExchange> exchange;

    explicit IrSession(CommandContext &context) : OpenedCentral(context)
    {
        services = std::make_unique<PageServices>(pages->services());
        exchange = std::make_unique<IrCodeExchange>(*services);
    }

    // The running session of the logged-in account; test points its current_ir at a local code
    // while it plays.
    Session &session() const { return account->runSession(); }

    // Returns the central's blaster whose mac equals address, skipping records with a negative id;
    // returns nullptr when none matches.
    Tiavs *blaster(int address) const
    {
        for (Tiavs *iav : central->liavs) {
            if (iav->id >= 0 && iav->mac == address)
                return iav;
        }
        return nullptr;
    }
};

// Collects each store answer the exchange delivers. store clears it before every code and reads
// only the first answer.
struct StoreAnswers final : IrStoreAnswerReceiver
{
    void receiveIrStoreAnswer(int result) override { results.append(result); }
    QList<int> results;
};

// Converts a raw learnt signal, given as hex bytes, into code text and prints the converter's
// result with it.
int convert(CommandContext &context)
{
    if (context.args.isEmpty())
        throw CommandError("usage: ir convert HEX");
    const QByteArray hex = context.args.takeFirst().toLatin1();
    const QByteArray signal = QByteArray::fromHex(hex);
    // fromHex skips invalid characters, so the bytes are re-encoded and compared with the
    // lowercased, space-stripped input. For example, "A1 b2" passes, while "a1zz" decodes to a1
    // alone and is refused.
    if (signal.toHex().compare(hex.toLower().replace(' ', "")) != 0)
        throw CommandError("HEX wants hexadecimal bytes");
    unpackConverter();
    int result = 0;
    // A negative result still prints the JSON, but makes the command exit with 1.
    const QString code = GetIRfromSignal(signal, nullptr, &result);
    // Checked after the call because unpackConverter fails silently; a missing library is reported
    // instead of any printed result.
    if (!QFile::exists(irConverterLibraryPath()))
        throw CommandError(irConverterMissingText);
    printJson({{"result", result}, {"code", toStd(code)}});
    return result < 0 ? 1 : 0;
}

// Both checks always run, so the JSON reports each one; the exit code is 0 only when both pass.
int check(CommandContext &context)
{
    if (context.args.isEmpty())
        throw CommandError("usage: ir check TEXT");
    const QString text = context.args.takeFirst();
    const bool sizeOk = CheckIrSize(text, IrCodeSizeLimit);
    const bool codeOk = CheckIrCode(text);
    printJson({{"size_ok", sizeOk}, {"code_ok", codeOk}});
    return sizeOk && codeOk ? 0 : 1;
}

// Learns one code through the central. The codeLearnt and captureFailed signals set local
// variables, and the event loop runs until one of them is set or wait milliseconds pass. The
// --blaster value is required, but here it is only echoed in the output.
int learn(CommandContext &context)
{
    const int address = intOption(context, u"--blaster"_s, std::nullopt, 0);
    const int wait = intOption(context, u"--wait"_s, DefaultWaitMs, 0);
    unpackConverter();
    IrSession ir(context);
    std::optional<QString> code;
    bool failed = false;
    // Connected before startLearning so that a signal emitted during the start is not missed.
    QObject::connect(ir.exchange.get(), &IrCodeExchange::codeLearnt,
                     [&code](const QString &learnt) { code = learnt; });
    QObject::connect(ir.exchange.get(), &IrCodeExchange::captureFailed,
                     [&failed] { failed = true; });
    ir.exchange->startLearning();
    runEventsFor(wait, [&] { return code || failed; });
    if (failed)
        throw CommandError("the central could not capture the IR code");
    if (!code)
        throw CommandError("no IR code was learnt within the wait");
    // An empty code means a signal arrived but was not converted; this case is reported apart from
    // a timeout or a failed capture.
    if (code->isEmpty())
        throw CommandError("the learnt signal could not be converted");
    printJson({{"central", toStd(ir.central->mac)}, {"blaster", address}, {"code", toStd(*code)}});
    return 0;
}

// Writes IR codes into a blaster and prints the central's answer for each key. The source is
// either one typed code (--code with --key, both checked before the central is opened) or every
// stored code of the account's blaster (--from-account).
int store(CommandContext &context)
{
    const int address = intOption(context, u"--blaster"_s, std::nullopt, 0);
    const int wait = intOption(context, u"--wait"_s, DefaultWaitMs, 0);
    const bool fromAccount = context.flag(u"--from-account"_s);
    const QString text = context.option(u"--code"_s);
    // The two sides are equal only when both sources or neither are given. For example,
    // --from-account together with --code gives true == true and throws.
    if (fromAccount == !text.isEmpty())
        throw CommandError("ir store wants either --code TEXT or --from-account");
    std::optional<int> key;
    if (!fromAccount) {
        key = intOption(context, u"--key"_s, std::nullopt, 0);
        // Checked before anything goes on the LAN.
        if (!CheckIrSize(text, IrCodeSizeLimit) || !CheckIrCode(text))
            throw CommandError(toStd(irStoreAnswerText(IrCodeErrorResult)));
    }
    IrSession ir(context);
    // May be null for a typed code; the from-account path needs a blaster the account lists.
    Tiavs *blaster = ir.blaster(address);
    // These stack records serve only a typed code. codes keeps raw pointers to them, so they must
    // live until the sending loop ends.
    Tiavs typed;
    Tiavscanais typedRemote;
    Tiavsirs typedCode;
    QList<Tiavsirs *> codes;
    if (fromAccount) {
        if (!blaster)
            throw CommandError(
                toStd(u"the central has no IR blaster "_s + QString::number(address)));
        for (Tiavscanais *channel : blaster->liavscanais) {
            for (Tiavsirs *irCode : channel->liavsirs) {
                // Only codes whose channel and record both have non-negative ids, and whose code
                // text is not empty, are sent.
                if (channel->id >= 0 && irCode->id >= 0 && !irCode->codigo.isEmpty())
                    codes.append(irCode);
            }
        }
    } else {
        // A typed code needs no record: it is written into the blaster only, through a
        // remote control of its own that the account does not list.
        if (!blaster) {
            // An address the account does not list gets a local blaster record carrying just the
            // address and the central.
            typed.mac = address;
            typed.central_pai = ir.central;
            blaster = &typed;
        }
        typedRemote.iav_pai = blaster;
        typedCode.iav_canal = &typedRemote;
        typedCode.key = *key;
        typedCode.codigo = text;
        codes.append(&typedCode);
    }

    StoreAnswers answers;
    bool sendFailed = false;
    QObject::connect(ir.exchange.get(), &IrCodeExchange::sendFailed,
                     [&sendFailed] { sendFailed = true; });
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    bool allOk = true;
    // Codes are sent one at a time: answers is cleared first, and the loop waits for the first
    // answer or a send failure only when ProcessaIRCentral returns true.
    for (Tiavsirs *irCode : codes) {
        answers.results.clear();
        std::optional<int> result;
        if (ir.exchange->ProcessaIRCentral(irCode, answers)) {
            runEventsFor(wait, [&] { return !answers.results.isEmpty() || sendFailed; });
            // A failed datagram aborts the whole command before any JSON is printed.
            if (sendFailed)
                throw CommandError("a datagram of the code could not be sent");
        }
        if (!answers.results.isEmpty())
            result = answers.results.first();
        nlohmann::ordered_json row{{"key", irCode->key}};
        // A code with no answer gets a null result and the text "no answer".
        row["result"] = result ? nlohmann::ordered_json(*result) : nlohmann::ordered_json();
        row["text"] = result ? toStd(irStoreAnswerText(*result)) : "no answer";
        results.push_back(row);
        // Only results 0 and 1 count as success. For example, answers 0 and 1 plus one key with no
        // answer give exit code 1.
        allOk = allOk && result && (*result == 0 || *result == 1);
    }
    // answers is a local object, so it is handed to forget before it goes out of scope.
    ir.exchange->forget(answers);
    printJson({{"central", toStd(ir.central->mac)}, {"blaster", address}, {"results", results}});
    return allOk ? 0 : 1;
}

// Plays one key by building local blaster, remote and code records for the given address and key.
// The session's current_ir points at that code while TestaIR runs and is cleared afterwards, so
// the session keeps no pointer to a stack record. The JSON is printed without waiting for any
// answer.
int test(CommandContext &context)
{
    const int address = intOption(context, u"--blaster"_s, std::nullopt, 0);
    const int key = intOption(context, u"--key"_s, std::nullopt, 0);
    IrSession ir(context);
    Tiavs typed;
    typed.mac = address;
    typed.central_pai = ir.central;
    Tiavscanais remote;
    remote.iav_pai = &typed;
    Tiavsirs code;
    code.key = key;
    code.iav_canal = &remote;
    Session &session = ir.session();
    session.current_ir = &code;
    ir.exchange->TestaIR();
    session.current_ir = nullptr;
    printJson({{"central", toStd(ir.central->mac)}, {"blaster", address}, {"key", key}});
    return 0;
}

// Lists one level of IRS.FDB in the program folder: brands by default, or the equipment of
// --brand, the models of --equipment, or the buttons of --model. The deepest option given wins,
// and each deeper option needs the one above it.
int catalogue(CommandContext &context)
{
    TDataModule1 db(QDir(context.programDir).filePath(u"IRS.FDB"_s));
    // The error is built at throw time so that it carries the database's last error.
    const auto failed = [&db] {
        return CommandError(toStd(u"IR code database: "_s + db.lastError()));
    };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const QString brand = context.option(u"--brand"_s);
    const QString equipment = context.option(u"--equipment"_s);
    const QString model = context.option(u"--model"_s);
    // For example, --model without --equipment throws. Only the deepest option's value is parsed
    // as an ID; the options above it are checked only for being present.
    if ((!equipment.isEmpty() && brand.isEmpty()) || (!model.isEmpty() && equipment.isEmpty()))
        throw CommandError("--equipment needs --brand, --model needs --equipment");
    if (!model.isEmpty()) {
        TIRFuncoes buttons;
        if (!IrCatalogue::loadButtons(db, intOption(context, u"--model"_s, std::nullopt, 0),
                                      buttons))
            throw failed();
        for (const TIRFuncao *b : buttons)
            rows.push_back({{"id", b->id},
                            {"nome", toStd(b->nome)},
                            {"codigo", toStd(b->FuncaoIR)},
                            {"modelo", b->modelo}});
    } else if (!equipment.isEmpty()) {
        TIRModelos models;
        if (!IrCatalogue::loadModels(db, intOption(context, u"--equipment"_s, std::nullopt, 0),
                                     models))
            throw failed();
        for (const TIRModelo *m : models)
            rows.push_back(
                {{"id", m->id}, {"nome", toStd(m->nome)}, {"equipamento", m->Equipamento}});
    } else if (!brand.isEmpty()) {
        TIREquipamentos items;
        if (!IrCatalogue::loadEquipment(db, intOption(context, u"--brand"_s, std::nullopt, 0),
                                        items))
            throw failed();
        for (const TIREquipamento *e : items)
            rows.push_back({{"id", e->id}, {"nome", toStd(e->nome)}, {"marca", e->Marca}});
    } else {
        TIRMarcas brands;
        if (!IrCatalogue::loadBrands(db, brands))
            throw failed();
        for (const TIRMarca *b : brands)
            rows.push_back({{"id", b->id}, {"nome", toStd(b->nome)}});
    }
    db.disconnect();
    printJson(rows);
    return 0;
}

// Takes the subcommand off the arguments so each handler sees only its own; an empty or unknown
// subcommand throws the usage.
int ir(CommandContext &context)
{
    const QString sub = context.args.isEmpty() ? QString() : context.args.takeFirst();
    if (sub == u"convert"_s)
        return convert(context);
    if (sub == u"check"_s)
        return check(context);
    if (sub == u"learn"_s)
        return learn(context);
    if (sub == u"store"_s)
        return store(context);
    if (sub == u"test"_s)
        return test(context);
    if (sub == u"catalogue"_s)
        return catalogue(context);
    throw CommandError("usage: ir convert|check|learn|store|test|catalogue [...]");
}

} // namespace

// Registers "ir" with its help text and the dispatcher above.
KIVOCTL_COMMAND("ir",
                "convert HEX | check TEXT | learn|store|test --user U --password P --central MAC "
                "--blaster ADDR [--key K] [--code TEXT | --from-account] [--wait MS] | "
                "catalogue [--brand ID [--equipment ID [--model ID]]]: IR codes converted from a "
                "raw learnt signal, checked, learnt through the central, written and stored into "
                "the blaster (the central's answer per key), played, or read from the IR code "
                "database, as JSON",
                ir);
