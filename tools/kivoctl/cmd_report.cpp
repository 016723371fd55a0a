/*
 * Runs the "report" command, which writes the installation report of chosen centrals to a PDF. The
 * account comes either from a login, after which each chosen central is downloaded with progress
 * lines, or from a dump file read offline. The settings from that source give the fallback
 * language and brand. Before writing, the messages are translated and ReportOptions is filled with
 * the user, time, brand pictures, icon folder and dimmer catalogue. writeInstallationReport
 * reports progress through a callback and returns an error text, empty on success. The counts of
 * what the report shows are then printed as JSON.
 */
#include "tools/kivoctl/Command.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/DimmerCatalogue.h"
#include "model/EstruturaDeDados.h"
#include "report/InstallationReport.h"
#include "report/ReportHtml.h"
#include "tools/kivoctl/AccountDownload.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/Progress.h"
#include "tools/kivoctl/TransferAccountJson.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *kUsage =
    "usage: report (--user U --password P | --from DUMP) [--centrals all|MAC...] --pdf FILE "
    "[--lang N] [--brand kivo|celora]";

// The software type of the brand asked for, else the program folder's own.
QString brandOption(const CommandContext &context, const StartupSettings &settings)
{
    // The value is read first but used only when --brand is present. "kivo" maps to "0" and
    // "celora" to "1", the same software type strings BrandLook tells apart.
    const QString brand = context.option(u"--brand"_s);
    if (!context.flag(u"--brand"_s))
        return settings.sistema;
    if (brand == u"kivo"_s)
        return u"0"_s;
    if (brand == u"celora"_s)
        return u"1"_s;
    throw CommandError("--brand needs kivo or celora");
}

// "--lang 70" gives 70. A value that is not an unsigned number, or one above 65535 such as 70000,
// is rejected.
quint16 languageOption(const CommandContext &context, quint16 fallback)
{
    if (!context.flag(u"--lang"_s))
        return fallback;
    bool ok = false;
    const uint language = context.option(u"--lang"_s).toUInt(&ok);
    if (!ok || language > 0xFFFF)
        throw CommandError("--lang needs a language number from 0 to 65535");
    return static_cast<quint16>(language);
}

// Any std::exception while reading the catalogue file yields an empty list instead of failing the
// report.
std::vector<DimmerCatalogueRow> dimmerCatalogue()
{
    try {
        return readDimmerCatalogueFile(programFile(u"listas/cdsPropriedadesDimmer.xml"_s));
    } catch (const std::exception &) {
        return {}; // without the catalogue the loads' kinds are simply not named
    }
}

// Writes the installation report of the chosen centrals, from the account downloaded
// after a login or from an account dump, and prints where it went and what it counts.
int runReport(CommandContext &context)
{
    const QString pdf = context.option(u"--pdf"_s);
    const QString from = context.option(u"--from"_s);
    const QString user = context.option(u"--user"_s);
    if (pdf.isEmpty())
        throw CommandError(kUsage);
    // Without --from, both --user and --password are required. The password option is checked only
    // for presence here.
    if (from.isEmpty() && (user.isEmpty() || !context.flag(u"--password"_s)))
        throw CommandError("report needs --user and --password, or --from");

    std::unique_ptr<DownloadedAccount> account;
    std::unique_ptr<TBancoDados> offline;
    StartupSettings settings;
    TBancoDados *db = nullptr;
    QString accountUser = user;
    QList<TCentral *> centrals;
    // Online path: each chosen central is downloaded before the report is written, with one
    // progress step per central.
    if (from.isEmpty()) {
        account = DownloadedAccount::download(context, user, context.option(u"--password"_s), {});
        settings = account->settings();
        db = &account->database();
        centrals = chosenCentrals(context, *db);
        ProgressReporter progress("downloading centrals", int(centrals.size()));
        for (TCentral *central : centrals) {
            account->downloadCentral(*central);
            progress.step(toStd(central->nome));
        }
    } else {
        // Offline path: the program folder and startup settings are set up before the dump is
        // read. The dump's first user, when it has any, replaces --user as the report's account
        // user.
        setProgramFolder(context.programDir);
        settings = readStartupSettings();
        offline = transferAccountFromFile(from);
        db = offline.get();
        if (!db->lusuarios.isEmpty())
            accountUser = db->lusuarios.Items(0)->nome;
        centrals = chosenCentrals(context, *db);
    }
    const quint16 language = languageOption(context, settings.lang);
    // Messages are translated before the report is written, so its texts are in the chosen
    // language.
    TranslateMessages(language);

    ReportOptions options;
    options.accountUser = accountUser;
    options.generatedAt = QDateTime::currentDateTime();
    options.brand =
        reportBrandFor(brandOption(context, settings), BrandImages(settings.brandPictures));
    options.iconFolder = programFile(u"images/icones/"_s);
    options.dimmers = dimmerCatalogue();

    const QList<const TCentral *> shown(centrals.cbegin(), centrals.cend());
    std::unique_ptr<ProgressReporter> progress;
    // The progress reporter is created on the first callback, when the total is first known. If
    // the callback never runs, there is no reporter and finish is skipped.
    const QString error =
        writeInstallationReport(*db, shown, options, pdf, [&progress](int done, int total) {
            if (!progress)
                progress = std::make_unique<ProgressReporter>("report", total);
            progress->step();
        });
    if (progress)
        progress->finish();
    if (!error.isEmpty())
        throw CommandError(toStd(u"the report could not be written to "_s + pdf + u": "_s + error));

    // The counts are taken from the same centrals the report shows, not from the whole database.
    const ReportHtml::Counts counts = ReportHtml::count(shown);
    nlohmann::ordered_json out;
    out["pdf"] = toStd(pdf);
    out["centrals"] = counts.centrals;
    out["devices"] = counts.devices;
    out["loads"] = counts.loads;
    out["scenes"] = counts.scenes;
    out["cameras"] = counts.cameras;
    printJson(out);
    return 0;
}

} // namespace

KIVOCTL_DRAWING_COMMAND("report",
                        "write the installation report as a PDF: report (--user U --password P | "
                        "--from DUMP) [--centrals all|MAC...] --pdf FILE [--lang N] "
                        "[--brand kivo|celora]",
                        runReport);
