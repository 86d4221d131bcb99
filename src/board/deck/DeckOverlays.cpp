/*
 * Builds the views laid over a card and the one shown in place of a missing card. position()
 * stacks pausedBadge() on dots(), and dots() makes its row from dot() or writes a number instead.
 * Nothing is stored here: the caller hands in the state and the card scale, and the moving look of
 * the dots comes from closures that are called at paint time.
 */
#include "board/deck/DeckOverlays.h"

#include "board/deck/DeckPlayer.h"
#include "board/deck/Screenful.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

namespace {

AppearanceColor white(double opacity = 1)
{
    return AppearanceColor(Qt::white).opacity(opacity);
}

AppearanceColor black(double opacity)
{
    return AppearanceColor(Qt::black).opacity(opacity);
}

// An unbounded frame takes all the space offered, so the alignment places the view within the
// whole area and not within its own size.
View filling(const View &view, Alignment alignment)
{
    return view.frame(
        FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded, .alignment = alignment });
}

} // namespace

View DeckOverlays::position(int count, int index, double scale, bool paused, const DotShare &share)
{
    std::vector<View> layers;
    if (paused)
        layers.push_back(pausedBadge(scale));
    layers.push_back(dots(count, index, scale, share));
    const View column
        = VStack(std::move(layers)).spacing(10 * scale / 3).alignment(HorizontalAlignment::Center);
    // The padding lifts the column off the bottom edge. The frame around it covers the whole card,
    // so hit testing is turned off for all of it.
    return filling(column.padding(EdgeInsets { 0, 0, 8 * scale, 0 }), Alignment::bottom())
        .allowsHitTesting(false);
}

View DeckOverlays::dots(int count, int index, double scale, const DotShare &share)
{
    View content;
    // Twelve cards still get dots; the first of thirteen is written as "1 / 13".
    if (count > DeckPlayer::mostDots) {
        content = Text(QString::number(index + 1) + QStringLiteral(" / ") + QString::number(count))
                      .font(Font::system(6 * scale, FontWeight::Semibold))
                      .foregroundStyle(white(0.9));
    } else {
        std::vector<View> row;
        // Each dot holds its own copy of `share`, because the closure runs at paint time, after
        // this reference has ended.
        for (int i = 0; i < count; ++i)
            row.push_back(dot([share, i] { return share(i); }, scale));
        content = HStack(std::move(row)).spacing(4 * scale).alignment(VerticalAlignment::Center);
    }
    return content.padding(EdgeInsets { 2.6 * scale, 5 * scale, 2.6 * scale, 5 * scale })
        .background(Capsule(black(0.28)));
}

View DeckOverlays::dot(std::function<double()> share, double scale)
{
    constexpr double otherOpacity = 0.38;
    constexpr double shownOpacity = 0.95;
    constexpr double shownScale = 1.25;
    // A share of 0.5 gives an opacity of 0.38 + 0.57 * 0.5 = 0.665 and a scale of 1.125.
    return Circle(white())
        .frame(3.4 * scale, 3.4 * scale)
        .opacity([share] { return otherOpacity + (shownOpacity - otherOpacity) * share(); })
        .scaleEffect([share] { return 1 + (shownScale - 1) * share(); });
}

View DeckOverlays::pausedBadge(double scale)
{
    // The font size comes to 6.6 * scale, while the padding stays fixed at 8 and 16.
    return Text(QStringLiteral("\u275A\u275A Paused"))
        .font(Font::system(9 * scale / 3 * 2.2, FontWeight::Semibold))
        .foregroundStyle(white())
        .padding(EdgeInsets { 8, 16, 8, 16 })
        .background(Capsule(black(0.55)));
}

View DeckOverlays::clock(const QString &time, double scale)
{
    const View text = Text(time)
                          .font(Font::system(15 * scale, FontWeight::Semibold).monospacedDigit())
                          .shadow(black(0.35), 3, 0, 1);
    return filling(text.padding(EdgeInsets { 12 * scale, 0, 0, 16 * scale }), Alignment::topTrailing());
}

View DeckOverlays::emptyState(const QString &boardName, QSizeF area)
{
    // The name is cut for the same 64 points it is drawn at. An area of 640 by 360 holds 50
    // columns and 6 rows, so at most 300 characters are laid out.
    return VStack({ Text(screenful(boardName, 64, area)).font(Font::system(64, FontWeight::Bold)),
                      Text(QStringLiteral("No cards yet. Ask your AI to add some."))
                          .font(Font::system(32))
                          .opacity(0.6) })
        .spacing(24)
        .alignment(HorizontalAlignment::Center);
}

} // namespace vorn
