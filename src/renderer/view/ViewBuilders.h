#pragma once

#include "renderer/layout/GridLayout.h"
#include "renderer/node/ImageNode.h"
#include "renderer/node/LayoutNode.h"
#include "renderer/paint/Layer.h"
#include "renderer/text/AttributedText.h"
#include "renderer/view/Stack.h"
#include "renderer/view/TextView.h"
#include "renderer/view/View.h"

#include <QImage>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vorn {

// The platform's default gap between stacked views.
inline constexpr double defaultSpacing = 8;

Stack VStack(std::vector<View> children);
Stack HStack(std::vector<View> children);
View ZStack(std::vector<View> children, Alignment alignment = Alignment::center());

// Plain text, drawn verbatim.
TextView Text(const QString &text);
TextView Text(const AttributedText &text);

View Spacer(double minLength = 0);
View Divider();

View Rectangle(const Fill &fill);
View RoundedRectangle(double cornerRadius, const Fill &fill);
View Capsule(const Fill &fill);
View Circle(const Fill &fill);
View ShapeView(Shape shape, const Fill &fill);

View Image(const QImage &image, ContentMode mode = ContentMode::Fit);

// A picture kept from an earlier paint (see View::flattened), drawn where it was painted; takes
// no room.
View LayerPicture(std::shared_ptr<const Layer> layer);

// A vector image from a file or resource path (SVG), fitted into its frame; a template image is
// drawn in the foreground colour. A path that does not load draws nothing.
View VectorImage(const QString &path, bool isTemplate = false);

// Free drawing in the space offered: `draw` gets a painter in tree coordinates, the frame and the
// environment.
View Canvas(std::function<void(QPainter &, const QRectF &, const Environment &)> draw);

// A button whose look `style` builds from the label and the pressed flag.
View Button(const View &label, std::function<void()> action,
    std::function<View(const View &label, bool pressed)> style = {});

// One row of a grid: its cells by column, or one view across every column.
struct GridRow
{
    std::vector<View> cells = {};
    bool spansAllColumns = false;
    // Room above and below the cells, inside the row.
    double top = 0;
    double bottom = 0;
    // Laid behind the whole row, padding included, as wide as the grid (the gaps between columns
    // too); it takes no part in sizing. A tappable background makes the whole row one hit area.
    std::optional<View> background = std::nullopt;

    static GridRow spanning(View view) { return { { std::move(view) }, true }; }
};

// Views in rows and columns; see GridLayout.
View Grid(std::vector<GridRow> rows, GridStyle style = {});

// Children arranged by a custom layout.
View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children);

// Content built from the environment it is drawn in.
View EnvironmentReader(std::function<View(const Environment &)> build);
// Content built for the size it is given; takes all it is offered.
View GeometryReader(std::function<View(QSizeF)> build);

} // namespace vorn
