/*
 * Writes the report as a PDF in two passes. First the cover and then each central with a
 * non-negative id become a QTextDocument laid out in pages of the content area. Once the page
 * total is known, every page is drawn with its band and its foot line. Renderer keeps the
 * geometry, font, style sheet and logo that both passes share. Output goes through QSaveFile, so
 * the target file is replaced only at commit, and any early return leaves it as it was.
 */
#include "report/InstallationReport.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "report/ReportHtml.h"
#include "report/ReportPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every size below is in device pixels at this resolution.
constexpr int kDpi = 300;
// Page margins in millimetres: the top one holds the brand band, the bottom one the
// page line.
constexpr double kSide = 14;
// The 17 mm band sits inside this margin, leaving 9 mm before the text starts.
constexpr double kTop = 26;
constexpr double kBottom = 16;
constexpr double kBand = 17;

// Example: 25.4 mm gives 300 px, so the 14 mm side margin is about 165 px.
double mm(double millimetres)
{
    return millimetres * kDpi / 25.4;
}

struct Part
{
    std::unique_ptr<QTextDocument> document;
    QString title; // the band's second line
    int pages = 0;
};

class Renderer
{
public:
    Renderer(QPdfWriter &writer, const ReportOptions &options)
        : m_writer(writer), m_options(options)
    {
        if (!options.brand.logo.isEmpty())
            m_logo.load(options.brand.logo);
        // The layout has no margins, so this is the whole A4 sheet: about 2480 by 3508 px. The
        // content area is then 182 by 255 mm.
        const QSizeF page = writer.pageLayout().fullRectPixels(kDpi).size();
        m_page = page;
        m_content = QSizeF(page.width() - 2 * mm(kSide), page.height() - mm(kTop) - mm(kBottom));
        m_font = QFont(u"DejaVu Sans"_s);
        m_font.setPointSizeF(8.5);
        // Any letter spacing turns the font's ligatures off, so that "ff" and "fi" stay
        // two letters for whoever copies or searches the text.
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        m_styleSheet = ReportHtml::styleSheet(options);
    }

    // Lays the part out in pages of the content area.
    Part part(const QString &html, const QString &title, const ReportPictures &pictures)
    {
        Part p;
        p.title = title;
        p.document = std::make_unique<QTextDocument>();
        QTextDocument &doc = *p.document;
        // Layout then uses the PDF writer's font metrics, so the pages counted here match the ones
        // drawn later.
        doc.documentLayout()->setPaintDevice(&m_writer);
        doc.setDefaultFont(m_font);
        doc.setDefaultStyleSheet(m_styleSheet);
        // With no margin of its own, each document page is exactly the content area.
        doc.setDocumentMargin(0);
        doc.setPageSize(m_content);
        // Pictures are registered under their keys before setHtml, so the HTML's image URLs
        // resolve to them.
        for (auto it = pictures.loaded().cbegin(); it != pictures.loaded().cend(); ++it)
            doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        doc.setHtml(html);
        p.pages = doc.pageCount();
        return p;
    }

    // Draws the part's pages, numbered from `first` out of `total`.
    void draw(QPainter &painter, const Part &part, int first, int total)
    {
        for (int page = 0; page < part.pages; ++page) {
            // The writer already holds one open page, so a new page is started for every page
            // except the document's first.
            if (first + page > 1)
                m_writer.newPage();
            drawFrame(painter, part.title, first + page, total);
            painter.save();
            // Shifts the page-th slice of the continuous layout up to the top margin. Example: for
            // index 1 the offset is 26 mm minus one content height.
            painter.translate(mm(kSide), mm(kTop) - page * m_content.height());
            // A line that starts exactly where the page ends belongs to the next page: the
            // clip stops just short of both edges, so that it is not drawn (clipped, but
            // still in the file's text) on this one too.
            part.document->drawContents(&painter,
                                        QRectF(0, page * m_content.height() + 0.5,
                                               m_content.width(), m_content.height() - 1));
            painter.restore();
        }
    }

private:
    // The brand band with the logo and the titles, and the page line at the foot.
    void drawFrame(QPainter &painter, const QString &title, int number, int total)
    {
        const ReportBrand &brand = m_options.brand;
        const QRectF band(0, 0, m_page.width(), mm(kBand));
        painter.fillRect(band, brand.band);
        painter.fillRect(QRectF(0, band.bottom() - mm(0.8), m_page.width(), mm(0.8)), brand.accent);
        if (!m_logo.isNull()) {
            const double height = mm(11);
            // The logo keeps its aspect ratio at 11 mm high. Example: a 400 by 200 image is drawn
            // 22 mm wide.
            const double width = height * m_logo.width() / m_logo.height();
            painter.drawImage(
                QRectF(mm(kSide) - mm(1.5), (band.height() - height) / 2, width, height), m_logo);
        }
        QFont font = m_font;
        font.setPointSizeF(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(brand.bandText);
        // The title's box runs from 2.5 to 9.5 mm; the part's line is drawn 6 mm lower, still
        // inside the 17 mm band.
        const QRectF text(mm(kSide), mm(2.5), m_page.width() - 2 * mm(kSide), mm(7));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, REL_TITULO);
        font.setPointSizeF(9);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(text.translated(0, mm(6)), Qt::AlignRight | Qt::AlignVCenter, title);

        // The foot line lies 5 mm below the content area, inside the 16 mm bottom margin.
        const double line = m_page.height() - mm(kBottom) + mm(5);
        painter.fillRect(QRectF(mm(kSide), line, m_page.width() - 2 * mm(kSide), mm(0.3)),
                         brand.accent);
        font.setPointSizeF(7.5);
        painter.setFont(font);
        painter.setPen(QColor(0x55, 0x60, 0x6a));
        const QRectF foot(mm(kSide), line + mm(1), m_page.width() - 2 * mm(kSide), mm(6));
        const QString left = REL_CONTA + u": "_s + m_options.accountUser + u"  ·  "_s +
                             m_options.generatedAt.toString(REL_FORMATO_DATA);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, left);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         REL_PAGINA.arg(QString::number(number), QString::number(total)));
    }

    QPdfWriter &m_writer;
    const ReportOptions &m_options;
    QImage m_logo;
    QSizeF m_page;
    QSizeF m_content;
    QFont m_font;
    QString m_styleSheet;
};

} // namespace

QString writeInstallationReport(const TBancoDados &db, const QList<const TCentral *> &centrals,
                                const ReportOptions &options, const QString &pdfPath,
                                const ReportProgress &progress)
{
    // Nulls and negative ids are dropped before counting, so the progress total matches the steps
    // taken.
    QList<const TCentral *> shown;
    for (const TCentral *central : centrals) {
        if (central && central->id >= 0)
            shown.append(central);
    }
    // Each central is laid out and then drawn: two steps per part, the cover included.
    const int total = 2 * (static_cast<int>(shown.size()) + 1);
    // Example: three centrals give 8 steps: four layouts, then four drawings.
    int done = 0;
    const auto advance = [&] {
        ++done;
        if (progress)
            progress(done, total);
    };

    QSaveFile file(pdfPath);
    // The target file is untouched when the temporary file cannot be opened.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setResolution(kDpi);
        // Zero margins: the renderer places the band, the content and the foot itself.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Millimeter));
        writer.setTitle(REL_TITULO);
        writer.setCreator(options.brand.name);
        Renderer renderer(writer, options);
        ReportPictures pictures(options.iconFolder);

        std::vector<Part> parts;
        parts.push_back(renderer.part(ReportHtml::cover(shown, options),
                                      options.generatedAt.toString(REL_FORMATO_DATA), pictures));
        advance();
        for (const TCentral *central : shown) {
            const QString html = ReportHtml::central(*central, db, options, pictures);
            parts.push_back(renderer.part(html, REL_CENTRAL + u": "_s + central->nome, pictures));
            advance();
        }
        // Every foot shows "page n of total", so all parts are laid out before any page is drawn.
        int pages = 0;
        for (const Part &part : parts)
            pages += part.pages;

        QPainter painter;
        // Returning here skips commit, so the old file stays in place.
        if (!painter.begin(&writer))
            return u"the PDF could not be drawn"_s;
        int first = 1;
        for (Part &part : parts) {
            renderer.draw(painter, part, first, pages);
            first += part.pages;
            // Each document is freed as soon as its pages are drawn.
            part.document.reset();
            advance();
        }
        if (!painter.end())
            return u"the PDF could not be drawn"_s;
    }
    // The finished file replaces the target only here; a failure here returns the file's error
    // text.
    if (!file.commit())
        return file.errorString();
    return {};
}
