/*
 * Builds the rich-text HTML of the installation report: a cover with counts and a list of
 * centrals, then for each central a part with its devices and loads, radio-motor channels,
 * keypads, scenes, IR blasters and cameras. Every section skips records whose id is negative,
 * through live and liveRows, and returns an empty text when nothing is left, so an empty section
 * leaves no heading. Small builders (heading, tableStart, row, tableEnd, facts) put the markup
 * together. row takes cells that are already escaped, so each caller escapes its own text. central
 * builds one CentralWords that keypads and scenes share, and styleSheet supplies the brand colours
 * that the class names used here rely on.
 */
#include "report/ReportHtml.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "report/InstallationReport.h"
#include "report/ReportPictures.h"
#include "report/ReportWording.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Device types with a part of their own in the report.
constexpr int kRadioTransmitter = 10;
// Keypads of this type hold user codes instead of keys, and keypads reports them only by how many
// codes they have.
constexpr int kAccessInterface = 12;
// Offset and range of a load for which no dimmer kind was ever chosen.
constexpr int kNoKindOffset = 254;

template <class T>
bool live(const T *record)
{
    // A record counts only while it is not null and its id is zero or more; a negative id keeps it
    // out of every list and count below.
    return record && record->id >= 0;
}

template <class T>
QList<const T *> liveRows(const TMyList<T> &table)
{
    // Copies the live pointers in table order without changing the table, so a caller may sort the
    // copy, as keypads does.
    QList<const T *> rows;
    for (const T *record : table) {
        if (live(record))
            rows.append(record);
    }
    return rows;
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString num(int value)
{
    return QString::number(value);
}

QString heading(const QString &text)
{
    // Section titles are escaped like any other text, so message texts are always treated as plain
    // text.
    return u"<h2>"_s + esc(text) + u"</h2>\n"_s;
}

// A table whose head row repeats on every page it runs over.
QString tableStart(const QStringList &heads, const QList<int> &widths = {})
{
    QString html = u"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"0.5\">"
                   u"<thead><tr>"_s;
    for (qsizetype i = 0; i < heads.size(); ++i) {
        html += u"<th"_s;
        // A width is written only for a head that has a positive entry in widths; heads past its
        // end, or with 0, take whatever width the layout gives them.
        if (i < widths.size() && widths.at(i) > 0)
            html += u" width=\"%1%\""_s.arg(widths.at(i));
        html += u'>' + esc(heads.at(i)) + u"</th>"_s;
    }
    return html + u"</tr></thead>\n"_s;
}

QString row(const QStringList &escapedCells, const QString &cls = {})
{
    // Cells are inserted unchanged, which lets callers put img and b markup in them, so any
    // account text must be escaped first; cls names a style sheet class such as device.
    QString html = cls.isEmpty() ? u"<tr>"_s : u"<tr class=\""_s + cls + u"\">"_s;
    for (const QString &cell : escapedCells)
        html += u"<td>"_s + cell + u"</td>"_s;
    return html + u"</tr>\n"_s;
}

QString tableEnd()
{
    return u"</table>\n"_s;
}

// Name and value pairs, one per line.
QString facts(const QString &cls, const QList<std::pair<QString, QString>> &pairs)
{
    QString html = u"<table class=\""_s + cls + u"\" cellspacing=\"0\" cellpadding=\"2\">"_s;
    // Both columns are escaped here, so callers pass raw names and values; the label class makes
    // the first column bold.
    for (const auto &[name, value] : pairs)
        html += u"<tr><td class=\"label\">"_s + esc(name) + u"</td><td>"_s + esc(value) +
                u"</td></tr>\n"_s;
    return html + tableEnd();
}

QString deviceTypeName(const TDispositivos &device, const TBancoDados &db)
{
    bool numeric = false;
    // The name comes from the generator table by type and numeric version; when versao is not a
    // number or no generator matches, the bare type number is shown, e.g. versao "x" with tipo 7
    // shows 7.
    const int versao = device.versao.toInt(&numeric);
    if (numeric) {
        if (const Tgerador *type = db.lgeradores.getGeradorByTipoAndVersao(device.tipo, versao))
            return type->nome;
    }
    return num(device.tipo);
}

QString picture(const TDispositivos &device, const TBancoDados &db, ReportPictures &pictures)
{
    const Ticone *icon = db.licones.findById(device.icones_id);
    const QString resource = icon ? pictures.resourceFor(icon->arquivo) : QString();
    // A missing icon or a file ReportPictures cannot read gives an empty cell, not a broken image;
    // the src is the resource name ReportPictures hands out, and it reads each file once.
    if (resource.isEmpty())
        return {};
    return u"<img src=\""_s + esc(resource) + u"\" width=\"22\" height=\"22\">"_s;
}

QStringList loadCells(const TCargas &load, const ReportOptions &options)
{
    // Offset 254 with range 0 and offset 0 with range 0 both mean no kind was chosen; the kind,
    // offset and range cells then stay empty instead of showing 254 and 0.
    const bool kindChosen = !(load.offset == kNoKindOffset && load.range == 0) &&
                            !(load.offset == 0 && load.range == 0);
    // The first three cells stay empty so the load sits under the name column, and the
    // non-breaking spaces indent it beneath its device's bold name.
    return {{},
            {},
            {},
            u"&nbsp;&nbsp;&nbsp;"_s + esc(load.nome),
            num(load.canal),
            esc(ReportWording::loadType(load.tipo)),
            esc(kindChosen ? ReportWording::dimmerKind(load.offset, load.range, options.dimmers)
                           : QString()),
            kindChosen ? num(load.offset) : QString(),
            kindChosen ? num(load.range) : QString(),
            esc(ReportWording::speed(load.dimming_speed))};
}

QString devices(const TCentral &central, const TBancoDados &db, const ReportOptions &options,
                ReportPictures &pictures)
{
    const QList<const TDispositivos *> list = liveRows(central.ldispositivos);
    if (list.isEmpty())
        return {};
    QString html = heading(REL_DISPOSITIVOS);
    // Ten heads with percent widths that sum to 100 (5+10+13+18+7+12+11+7+7+10); the empty first
    // head sits over the picture column.
    html += tableStart({{},
                        REL_ENDERECO,
                        REL_TIPO,
                        REL_NOME,
                        REL_CANAL,
                        REL_TIPO_CARGA,
                        REL_TIPO_DIMMER,
                        REL_OFFSET,
                        REL_RANGE,
                        REL_VELOCIDADE},
                       {5, 10, 13, 18, 7, 12, 11, 7, 7, 10});
    for (const TDispositivos *device : list) {
        // A device row fills only picture, address, type and name; its other six cells stay empty,
        // and the device class shades the row.
        html += row({picture(*device, db, pictures),
                     num(device->mac),
                     esc(deviceTypeName(*device, db)),
                     u"<b>"_s + esc(device->nome) + u"</b>"_s,
                     {},
                     {},
                     {},
                     {},
                     {},
                     {}},
                    u"device"_s);
        // The transmitter's channels have a part of their own.
        if (device->tipo == kRadioTransmitter)
            continue;
        // Only live loads, in the device's own order; a device without live loads shows just its
        // own row.
        for (const TCargas *load : liveRows(device->lcargas))
            html += row(loadCells(*load, options));
    }
    return html + tableEnd();
}

// The button number the central gives a key (key 22 is button 1, 32 button 2, ...).
int buttonNumber(int key)
{
    // Worked: key 22 gives 20/10.0 - 1 = 1; key 27 gives 1.5, cut to 1; key 12 gives 0. trunc cuts
    // toward zero rather than rounding down.
    return static_cast<int>(std::trunc((key - 2) / 10.0 - 1));
}

QString keypads(const TCentral &central, const CentralWords &words)
{
    const QList<const Tkeypad *> list = liveRows(central.lkeypads);
    if (list.isEmpty())
        return {};
    QString html = heading(REL_KEYPADS);
    for (const Tkeypad *keypad : list) {
        html += u"<h3>"_s + esc(keypad->nome) + u" &middot; "_s + esc(REL_ENDERECO) + u' ' +
                num(keypad->mac) + u"</h3>\n"_s;
        // An access interface stops here with its code count, so none of its keys reach the key
        // table below.
        if (keypad->tipo == kAccessInterface) {
            // The codes themselves are secrets of the household: only their number.
            html += u"<p>"_s + esc(REL_CODIGOS_USUARIO.arg(liveRows(keypad->lsenhakeys).size())) +
                    u"</p>\n"_s;
            continue;
        }
        QList<const Tkeypadkey *> keys = liveRows(keypad->lkeypadkeys);
        if (keys.isEmpty())
            continue;
        // stable_sort orders keys by key value and keeps table order among equal values, so the
        // table reads by button.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Tkeypadkey *a, const Tkeypadkey *b) { return a->key < b->key; });
        html += tableStart({REL_TECLA, REL_FUNCAO}, {15, 85});
        for (const Tkeypadkey *key : keys)
            html += row({num(buttonNumber(key->key)), esc(words.keyFunction(*key))});
        html += tableEnd();
    }
    return html;
}

QString scenes(const TCentral &central, const CentralWords &words)
{
    const QList<const Tcenas *> list = liveRows(central.lcenas);
    if (list.isEmpty())
        return {};
    QString html = heading(REL_CENAS);
    for (const Tcenas *scene : list) {
        html += u"<h3>"_s + esc(scene->nome) + u"</h3>\n"_s;
        // An empty schedule means the scene is not scheduled, and the line then shows the
        // no-schedule text instead of nothing.
        const QString schedule = ReportWording::schedule(*scene);
        html += u"<p><b>"_s + esc(REL_AGENDAMENTO) + u":</b> "_s +
                esc(schedule.isEmpty() ? REL_SEM_AGENDAMENTO : schedule) + u"</p>\n"_s;
        const QList<const Tcenascargasblocos *> steps = liveRows(scene->lcenascargasblocos);
        // A scene without live steps still shows its name and schedule; the numbered list appears
        // only when there are steps.
        if (steps.isEmpty())
            continue;
        html += u"<p><b>"_s + esc(REL_PASSOS) + u":</b></p><ol>"_s;
        for (const Tcenascargasblocos *step : steps)
            html += u"<li>"_s + esc(words.step(*step)) + u"</li>"_s;
        html += u"</ol>\n"_s;
    }
    return html;
}

QString irBlasters(const TCentral &central)
{
    const QList<const Tiavs *> list = liveRows(central.liavs);
    if (list.isEmpty())
        return {};
    QString html = heading(REL_IR_BLASTERS);
    for (const Tiavs *blaster : list) {
        html += u"<h3>"_s + esc(blaster->nome) + u" &middot; "_s + esc(REL_ENDERECO) + u' ' +
                num(blaster->mac) + u"</h3>\n"_s;
        const QList<const Tiavscanais *> channels = liveRows(blaster->liavscanais);
        // A blaster without live channels keeps its heading but gets no table.
        if (channels.isEmpty())
            continue;
        html += tableStart({REL_CONTROLES, REL_TECLAS}, {30, 70});
        for (const Tiavscanais *channel : channels) {
            QStringList keys;
            // A channel row lists the names of its live IR codes joined by commas; a channel
            // without codes shows an empty cell.
            for (const Tiavsirs *code : liveRows(channel->liavsirs))
                keys.append(code->nome);
            html += row({esc(channel->nome), esc(keys.join(u", "_s))});
        }
        html += tableEnd();
    }
    return html;
}

QString radioChannels(const TCentral &central)
{
    // Rows are collected first, so the heading and table appear only when some live transmitter
    // has live channels; several transmitters share one table.
    QString rows;
    for (const TDispositivos *device : liveRows(central.ldispositivos)) {
        if (device->tipo != kRadioTransmitter)
            continue;
        for (const TCargas *channel : liveRows(device->lcargas))
            rows += row({num(channel->canal), esc(channel->nome),
                         esc(ReportWording::radioEquipment(channel->tipo_equipamento_mvx))});
    }
    if (rows.isEmpty())
        return {};
    return heading(REL_MOTORES_RADIO) +
           tableStart({REL_CANAL, REL_NOME, REL_EQUIPAMENTO}, {12, 48, 40}) + rows + tableEnd();
}

QString cameras(const TCentral &central)
{
    const QList<const TCameraJSONRecognized *> list = liveRows(central.lcameras);
    if (list.isEmpty())
        return {};
    // Only where a camera is: its login and stream address (which holds the login) stay out.
    QString html = heading(REL_CAMERAS);
    html += tableStart({REL_NOME, REL_ENDERECO_IP, REL_PORTA, REL_MAC}, {40, 22, 12, 26});
    for (const TCameraJSONRecognized *camera : list) {
        const TCameraJSONNetWorkNetCommon &net = camera->NetWorkNetCommon;
        // A negative TCPPort leaves the port cell empty; 0 and above are shown as numbers.
        html += row({esc(camera->NomeApresentacao), esc(net.HostIP),
                     net.TCPPort >= 0 ? num(net.TCPPort) : QString(), esc(net.mac)});
    }
    return html + tableEnd();
}

} // namespace

namespace ReportHtml {

// Counts the same live records the parts show, but loads include the channels of every live
// device, the radio transmitter's too, although the devices table leaves those out.
Counts count(const QList<const TCentral *> &centrals)
{
    Counts counts;
    for (const TCentral *central : centrals) {
        if (!live(central))
            continue;
        ++counts.centrals;
        for (const TDispositivos *device : liveRows(central->ldispositivos)) {
            ++counts.devices;
            counts.loads += static_cast<int>(liveRows(device->lcargas).size());
        }
        counts.scenes += static_cast<int>(liveRows(central->lcenas).size());
        counts.cameras += static_cast<int>(liveRows(central->lcameras).size());
    }
    return counts;
}

QString styleSheet(const ReportOptions &options)
{
    const QString accent = options.brand.accent.name();
    const QString head = options.brand.headText.name();
    // Every %1 becomes the accent colour and every %2 the head text colour, in #rrggbb form from
    // QColor::name; the class names here match those the builders write: title, counts, facts,
    // label and device.
    return u"h1 { color: %1; font-size: 18pt; margin-bottom: 6px; }"
           u"p.title { color: %1; font-size: 26pt; font-weight: bold; margin-top: 30px;"
           u" margin-bottom: 20px; }"
           u"h2 { color: %1; font-size: 13pt; margin-top: 14px; margin-bottom: 4px; }"
           u"h3 { font-size: 10pt; margin-top: 8px; margin-bottom: 2px; }"
           u"table { border-color: #c8d0d6; border-style: solid; border-collapse: collapse; }"
           u"th { background-color: %1; color: %2; font-weight: bold; text-align: left;"
           u" font-size: 7.5pt; }"
           u"table.counts td { font-size: 12pt; padding-bottom: 4px; }"
           u"tr.device { background-color: #eef2f5; }"
           u"table.facts, table.counts { border-style: none; }"
           u"td.label { font-weight: bold; padding-right: 12px; }"
           u"p { margin-top: 2px; margin-bottom: 2px; }"_s.arg(accent, head);
}

QString cover(const QList<const TCentral *> &centrals, const ReportOptions &options)
{
    // The cover figures come from count over the same list of centrals that the parts are built
    // from.
    const Counts counts = count(centrals);
    QString html = u"<p class=\"title\">"_s + esc(REL_TITULO) + u"</p>\n"_s;
    // Names and values go raw into facts, which escapes them; the date uses the format from the
    // message table.
    html += facts(u"counts"_s, {{REL_CONTA, options.accountUser},
                                {REL_DATA, options.generatedAt.toString(REL_FORMATO_DATA)},
                                {REL_CENTRAIS, num(counts.centrals)},
                                {REL_DISPOSITIVOS, num(counts.devices)},
                                {REL_CARGAS, num(counts.loads)},
                                {REL_CENAS, num(counts.scenes)},
                                {REL_CAMERAS, num(counts.cameras)}});
    QString rows;
    for (const TCentral *central : centrals) {
        // Only live centrals get a row, and the table with its heading appears only when at least
        // one does.
        if (live(central))
            rows += row({esc(central->nome), esc(central->mac), esc(central->versao_firmware)});
    }
    if (!rows.isEmpty())
        html += heading(REL_CENTRAIS) +
                tableStart({REL_NOME, REL_MAC, REL_FIRMWARE}, {50, 30, 20}) + rows + tableEnd();
    return html;
}

QString central(const TCentral &central, const TBancoDados &db, const ReportOptions &options,
                ReportPictures &pictures)
{
    QString html = u"<h1>"_s + esc(REL_CENTRAL) + u": "_s + esc(central.nome) + u"</h1>\n"_s;
    html += facts(u"facts"_s,
                  {{REL_NOME, central.nome},
                   {REL_MAC, central.mac},
                   {REL_ENDERECO_REDE, central.IP.isEmpty() ? REL_NAO_ENCONTRADA : central.IP},
                   {REL_FIRMWARE, central.versao_firmware},
                   {REL_NUMERO_ORDEM, num(central.ordem)}});
    // One CentralWords per central indexes its loads, IR channels and scenes once, and both
    // keypads and scenes look ids up in it; lcenastemp supplies the account's user scenes.
    const CentralWords words(central, &db.lcenastemp);
    // The parts follow in a fixed order, and each returns empty when it has nothing, so a missing
    // section leaves no heading.
    html += devices(central, db, options, pictures);
    html += radioChannels(central);
    html += keypads(central, words);
    html += scenes(central, words);
    html += irBlasters(central);
    html += cameras(central);
    return html;
}

} // namespace ReportHtml
