/*
 * Paints the demo comic's pages with QPainter: two-page spreads, a cover and a single stray page.
 * A spread draws each page as paper and heading first, then panels from a randomly picked layout,
 * and lays the fold shadow over both at the end. Random choices are seeded from chapter and page
 * numbers, so they do not depend on which pages were drawn before. The place in the script does
 * depend on that, since the caller carries it from one spread to the next.
 */
#include "tools/comic_spreads.h"

#include "tools/demo_style.h"
#include "tools/orvel_drawing.h"
#include "tools/panel_backdrops.h"
#include "tools/panel_scenes.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>
#include <vector>

namespace {

constexpr double MARGIN = 70;
constexpr double GUTTER = 26;
constexpr double PANELS_TOP = 190;
constexpr double PANELS_BOTTOM = 1590;

// Panel layouts as fractions of the page's panel area.
using Layout = std::vector<QRectF>;
// Each rectangle is left, top, width and height. The rectangles of a layout tile the unit square
// without overlap; the gaps between panels come later, in panel_rect.
const std::array<Layout, 5> LAYOUTS{{
    {{0, 0, 1, 0.42}, {0, 0.42, 0.5, 0.58}, {0.5, 0.42, 0.5, 0.58}},
    {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}},
    {{0, 0, 0.58, 1}, {0.58, 0, 0.42, 0.5}, {0.58, 0.5, 0.42, 0.5}},
    {{0, 0, 1, 0.33}, {0, 0.33, 1, 0.34}, {0, 0.67, 1, 0.33}},
    {{0, 0, 0.5, 0.4}, {0.5, 0, 0.5, 0.4}, {0, 0.4, 1, 0.6}},
}};

// Scales a fraction to the panel area, then takes half a gutter off each side, so neighbours end
// up a full gutter apart. On a 1200-wide page at the origin the area is 1060 by 1400; {0, 0, 1,
// 0.42} becomes 1060 by 588, and after trimming 1034 by 562, starting at (83, 203).
QRectF panel_rect(const QRectF& page, const QRectF& fraction)
{
    const QRectF area(page.left() + MARGIN, page.top() + PANELS_TOP, page.width() - 2 * MARGIN,
                      PANELS_BOTTOM - PANELS_TOP);
    const QRectF r(area.left() + area.width() * fraction.left(), area.top() + area.height() * fraction.top(),
                   area.width() * fraction.width(), area.height() * fraction.height());
    return r.adjusted(GUTTER / 2, GUTTER / 2, -GUTTER / 2, -GUTTER / 2);
}

// Fills the whole page with paper, so it must run before anything else is drawn there. All
// positions are taken from `page`, which lets the same code serve the right half of a spread. It
// leaves the pen at INK, which draw_stray_page relies on for its text.
void draw_page_frame(QPainter& p, const QRectF& page, const DemoEpisode& episode, const QString& heading, int page_number)
{
    p.fillRect(page, episode.look.paper);
    p.setPen(INK);
    p.setFont(demo_font(58, QFont::Bold));
    p.drawText(QRectF(page.left() + MARGIN, page.top() + 60, page.width() - 2 * MARGIN, 90),
               Qt::AlignLeft | Qt::AlignVCenter, heading);
    p.setFont(demo_font(32, QFont::Normal));
    p.drawText(QRectF(page.left() + MARGIN, page.top() + 60, page.width() - 2 * MARGIN, 90),
               Qt::AlignRight | Qt::AlignVCenter, episode.title);
    p.setPen(QPen(episode.look.accent.darker(130), 6));
    p.drawLine(QPointF(page.left() + MARGIN, page.top() + 162), QPointF(page.right() - MARGIN, page.top() + 162));

    const QPointF badge(page.center().x(), page.bottom() - 55);
    p.setPen(QPen(INK, 4));
    p.setBrush(episode.look.accent);
    p.drawEllipse(badge, 34, 34);
    p.setFont(demo_font(34, QFont::Bold));
    p.drawText(QRectF(badge.x() - 40, badge.y() - 40, 80, 80), Qt::AlignCenter, QString::number(page_number));
}

QString page_heading(const DemoEpisode& episode, int page)
{
    return QStringLiteral("%1 · page %2").arg(episode.folder).arg(page);
}

void draw_comic_page(QPainter& p, const QRectF& page, const DemoEpisode& episode, int number, std::size_t& next_line)
{
    draw_page_frame(p, page, episode, page_heading(episode, number), number);
    // A seed for each page: page 3 of chapter 2 uses 2003. Numbers stay distinct between chapters
    // as long as pages stay below 1000.
    DemoRandom random(static_cast<std::uint32_t>(episode.chapter * 1000 + number));
    const Layout& layout = LAYOUTS[static_cast<std::size_t>(random.below(static_cast<int>(LAYOUTS.size())))];
    for (const QRectF& fraction : layout) {
        QString line;
        if (random.chance(0.75) && !episode.script.empty())
            line = episode.script[next_line++ % episode.script.size()];
        draw_panel(p, panel_rect(page, fraction), episode.look, line, random);
    }
}

// The fold between the two pages, a soft shadow on each side.
void draw_fold(QPainter& p, double x, double height)
{
    QLinearGradient shade(QPointF(x - 40, 0), QPointF(x + 40, 0));
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.5, QColor(0, 0, 0, 70));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(x - 40, 0, 80, height), shade);
}

// A new QImage holds undefined pixels, hence the fill.
QImage blank_page(int width)
{
    QImage image(width, COMIC_PAGE_H, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage draw_spread(const DemoEpisode& episode, int first_page, std::size_t& next_line)
{
    QImage image = blank_page(2 * COMIC_PAGE_W);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw_comic_page(p, QRectF(0, 0, COMIC_PAGE_W, COMIC_PAGE_H), episode, first_page, next_line);
    draw_comic_page(p, QRectF(COMIC_PAGE_W, 0, COMIC_PAGE_W, COMIC_PAGE_H), episode, first_page + 1, next_line);
    // Drawn last, since each page fills its own half with paper and would wipe out its side of the
    // shadow.
    draw_fold(p, COMIC_PAGE_W, COMIC_PAGE_H);
    return image;
}

QImage draw_cover(const DemoEpisode& episode)
{
    QImage image = blank_page(COMIC_PAGE_W);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DemoRandom random(static_cast<std::uint32_t>(episode.chapter));
    // Spans 330 to 1530 down the page, leaving room for the two title words above and the episode
    // line at 1550 below.
    const QRectF art(MARGIN, 330, COMIC_PAGE_W - 2 * MARGIN, 1200);
    p.fillRect(image.rect(), episode.look.paper);
    draw_backdrop(p, art, episode.look, Shot::medium, random);
    // The clip keeps the figures inside the picture. It is lifted before the border is drawn, so
    // that the border's outer edge is not cut away.
    p.save();
    p.setClipRect(art);
    draw_orvel(p, QPointF(art.center().x() - 60, art.bottom() - 80), 760, {1, 0, Mood::happy, Arms::waving});
    draw_frog(p, QPointF(art.right() - 170, art.bottom() - 60), 200, -1);
    p.restore();
    draw_panel_border(p, art);
    QFont title = demo_font(118, QFont::ExtraBold);
    draw_outlined_text(p, QPointF(MARGIN, 170), "Tarnwhistle", title, episode.look.accent, 9);
    draw_outlined_text(p, QPointF(MARGIN + 420, 290), "Orvel", title, episode.look.accent, 9);
    p.setPen(INK);
    p.setFont(demo_font(48, QFont::Bold));
    p.drawText(QRectF(MARGIN, 1550, COMIC_PAGE_W - 2 * MARGIN, 100), Qt::AlignCenter,
               QStringLiteral("Episode %1: %2").arg(episode.chapter).arg(episode.title));
    return image;
}

QImage draw_stray_page(const DemoEpisode& episode, int page)
{
    QImage image = blank_page(COMIC_PAGE_W);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw_page_frame(p, image.rect(), episode, page_heading(episode, page), page);
    p.setFont(demo_font(44, QFont::Normal));
    p.drawText(QRectF(MARGIN, 300, COMIC_PAGE_W - 2 * MARGIN, 300), Qt::AlignCenter | Qt::TextWordWrap,
               "A stray sketch, filed under an even page number.\nThe viewer leaves it out and says so.");
    draw_orvel(p, QPointF(COMIC_PAGE_W / 2.0, 1480), 620, {-1, 0, Mood::sleepy, Arms::down});
    return image;
}
