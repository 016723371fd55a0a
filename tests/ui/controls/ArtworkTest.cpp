// The shipped pictures: every brand key of Sistema.ncs names a file that the build
// rendered, every icon of the simulator's catalogue has its picture, and the fixed
// pictures of the controls exist at the sizes the controls are laid out for.
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Backslashes in the relative path become forward slashes before it is joined to the program
// folder, so INI values written with Windows separators still resolve; for example
// "images\kivo\a.png" becomes programDir + "/images/kivo/a.png".
QString programPath(QString relative)
{
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return TestPaths::programDir() + QLatin1Char('/') + relative;
}

// Keys of one section of an INI file, with their values.
QList<std::pair<QString, QString>> sectionEntries(const QString &file, const QString &section)
{
    QFile ini(file);
    // This is EXPECT and not ASSERT because the function returns a value; an unopened file records
    // a failure and the loop then sees no lines, so the result is empty.
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<std::pair<QString, QString>> entries;
    bool inside = false;
    // The file is split only on '\n'; trimming each line afterwards also removes a leftover '\r'
    // and surrounding blanks.
    const QStringList lines = QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Each section header turns collection on only when it matches the requested section,
        // ignoring case, and any other header turns it off again; a section that appears twice
        // contributes the keys of both.
        if (line.startsWith(QLatin1Char('['))) {
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'),
                                  Qt::CaseInsensitive) == 0;
            continue;
        }
        // Key and value are split at the first '=' with no trimming around it, so "a = b" gives
        // key "a " and value " b"; eq > 0 drops lines without '=' and lines whose key would be
        // empty.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inside && eq > 0)
            entries.append({line.left(eq), line.mid(eq + 1)});
    }
    return entries;
}

TEST(ArtworkTest, EveryBrandKeyNamesARenderedPicture)
{
    // Sistema.ncs is read as an INI file, with one section per brand.
    const QString sistema = TestPaths::dataDir() + QStringLiteral("/Sistema.ncs");
    // Suffixes that every brand section must provide, each joined to that brand's key prefix.
    const QStringList common = {u"splash"_s,
                                u"logo_sistema"_s,
                                u"top_sistema"_s,
                                u"botao_login"_s,
                                u"fundo_login"_s,
                                u"menu_login"_s,
                                u"menu_central"_s,
                                u"menu_dispositivos"_s,
                                u"menu_cortinas"_s,
                                u"menu_controles"_s,
                                u"menu_irs"_s,
                                u"menu_cameras"_s,
                                u"menu_concluido"_s,
                                u"menu_fundo"_s,
                                u"menu_login_visitado"_s,
                                u"menu_central_visitado"_s,
                                u"menu_dispositivos_visitado"_s,
                                u"menu_cortinas_visitado"_s,
                                u"menu_controles_visitado"_s,
                                u"menu_irs_visitado"_s,
                                u"menu_cameras_visitado"_s,
                                u"menu_concluido_visitado"_s,
                                u"botao_pesquisar"_s,
                                u"botao_deletar"_s,
                                u"animacao"_s,
                                u"button_vazio"_s,
                                u"button_vazio_hover"_s,
                                u"button_vazio_clicked"_s,
                                u"ilustracao_irblaster"_s,
                                u"ilustracao_keypad"_s,
                                u"ilustracao_plug"_s,
                                u"banner_fundo_popup"_s};
    // One brand's INI section name, the prefix that all of its keys must carry, and the suffixes
    // only that brand requires.
    struct Brand
    {
        QString section;
        QString prefix;
        QStringList own;
    };
    const Brand brands[] = {
        {u"KIVO"_s,
         u"kivo_img_"_s,
         {u"carrossel_padrao_pq"_s, u"carrossel_padrao_gr"_s, u"botao_left_carrossel"_s,
          u"botao_right_carrossel"_s, u"animacao_envio_3"_s}},
        {u"CELORA"_s,
         u"celo_img_"_s,
         {u"orv_cad_desc"_s, u"orv_cad_desc_plug"_s, u"orv_cad_desc_light"_s,
          u"orv_cad_desc_microcontroller"_s, u"orv_cad_desc_dimmer"_s, u"orv_cortina_up"_s,
          u"orv_cortina_my_hover"_s, u"orv_cortina_down_clicked"_s, u"orv_plug_on"_s,
          u"orv_plug_off_clicked"_s}}};
    for (const Brand &brand : brands) {
        const auto entries = sectionEntries(sistema, brand.section);
        QStringList keys;
        // Every key present must carry the brand prefix, and its value, taken as a path under the
        // program folder, must be an image that QImageReader can read; extra keys are allowed as
        // long as they pass both checks.
        for (const auto &[key, value] : entries) {
            keys << key;
            EXPECT_TRUE(key.startsWith(brand.prefix)) << key.toStdString();
            QImageReader picture(programPath(value));
            EXPECT_TRUE(picture.canRead()) << key.toStdString() << " -> " << value.toStdString();
        }
        // Required keys are the prefix followed by each common suffix and each brand-only suffix,
        // for example "kivo_img_splash" or "celo_img_orv_plug_on"; a missing key is reported with
        // its section name.
        for (const QString &suffix : common + brand.own)
            EXPECT_TRUE(keys.contains(brand.prefix + suffix))
                << brand.section.toStdString() << " lacks " << suffix.toStdString();
    }
}

TEST(ArtworkTest, EveryIconOfTheSimulatorCatalogueHasItsPicture)
{
    // The seed file is optional, and the test is skipped rather than failed when it is absent.
    QFile seed(TestPaths::dataDir() + QStringLiteral("/seed/demo.json"));
    if (!seed.exists())
        GTEST_SKIP() << "no simulator seed";
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(seed.readAll());
    // The JSON is not parsed: any quoted string of these characters ending in ".png" counts as a
    // picture name, wherever it appears, and is looked for under images/icones/. The pattern is
    // static, so it is compiled only once.
    static const QRegularExpression pictureName(QStringLiteral("\"([A-Za-z0-9_.-]+\\.png)\""));
    int found = 0;
    for (auto it = pictureName.globalMatch(text); it.hasNext();) {
        const QString file = it.next().captured(1);
        ++found;
        const QImage picture(programPath(QStringLiteral("images/icones/") + file));
        EXPECT_FALSE(picture.isNull()) << file.toStdString();
    }
    // More than 20 matches are required, so a seed whose names the pattern no longer finds fails
    // instead of passing with nothing checked; a name that repeats is counted each time.
    EXPECT_GT(found, 20);
}

TEST(ArtworkTest, FixedControlPicturesHaveTheirLayoutSizes)
{
    struct Case
    {
        const char *file;
        QSize size;
    };
    // The exact pixel sizes each picture must have.
    const Case cases[] = {
        {"images/definicao/paineis/panel_pq.png", {155, 147}},
        {"images/definicao/paineis/panel_gr.png", {160, 218}},
        {"images/definicao/botoes/btn_gr_left_active.png", {21, 67}},
        {"images/definicao/botoes/btn_gr_right_active.png", {21, 67}},
        {"images/definicao/botoes/btn_pq_left_active.png", {22, 65}},
        {"images/definicao/botoes/btn_pq_right_active.png", {24, 65}},
        {"images/definicao/icones/icon_verify.png", {33, 33}},
        {"images/definicao/icones/icon_exclude.png", {33, 33}},
        {"images/definicao/icones/arrows.png", {33, 33}},
        {"images/definicao/botoes/curtain_left_off.png", {31, 58}},
        {"images/definicao/botoes/curtain_right_off.png", {32, 58}},
        {"images/definicao/botoes/curtain_stop_off.png", {61, 48}},
        {"images/definicao/botoes/light_left_off.png", {31, 58}},
        {"images/definicao/botoes/light_right_off.png", {32, 58}},
        {"images/icones/central.png", {76, 76}},
        {"images/icones/blaster.png", {76, 76}},
        {"imagens/frm_splash.png", {480, 300}},
        {"imagens/img_logotop.png", {180, 60}},
        {"images/kivo/botao_login.png", {224, 26}},
        {"images/kivo/botao_left_carrossel.png", {21, 67}},
        {"images/kivo/carrossel_padrao_pq.png", {697, 153}},
        {"images/kivo/carrossel_padrao_gr.png", {697, 218}},
    };
    for (const Case &c : cases) {
        // A missing or unreadable file gives a null image of size 0x0, so it fails the size
        // comparison, and the failure message names the file.
        const QImage picture(programPath(QString::fromLatin1(c.file)));
        EXPECT_EQ(picture.size(), c.size) << c.file;
    }
    // The animation must be in a format with animation support and must hold more than one frame.
    QImageReader animation(programPath(QStringLiteral("images/kivo/animacao.gif")));
    EXPECT_TRUE(animation.supportsAnimation());
    EXPECT_GT(animation.imageCount(), 1);
}

} // namespace
