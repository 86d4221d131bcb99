#pragma once

#include "board/context/DefContext.h"
#include "renderer/Renderer.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// The view of one board node (a JSON object with a "type", options and maybe "children") for
// one optional row in one drawing. Not to be confused with the drawing engine's layout nodes:
// a board node is data from the server, a DefNodeView turns it into a View.
//
// Every node type has a builder with the signature of DefNodeBuilder; it reads its keys from
// `view.node` and draws its children with `view.child(node)` (or `view.children()` for the
// children that are not blank), so that the colour scheme, the layout flags and the nesting
// depth travel down the tree.
struct DefNodeView
{
    JSONValue node;
    // The row the tree is drawn for, or null.
    std::shared_ptr<const DefRow> row;
    std::shared_ptr<const DefContext> ctx;
    Appearance scheme = Appearance::Light;
    // The node stands beside others: it is a direct child of an "HStack" node.
    bool beside = false;
    // The node stands inside a grid cell: tiles stretch to the cell's height.
    bool fillsCell = false;
    // Nesting level in the drawn tree; see DefContext::maxNodeDepth.
    int depth = 0;
    // The container drawing this node has already found it not blank, so its content need not
    // run the test again.
    bool testedNotBlank = false;

    // The drawing of the node with its layout priority ("Text" nodes are sized first).
    View body() const;
    // The drawing of the node: its preset expansion, nothing when blank or when its type draws
    // nothing, or its type's view with the shared modifiers.
    View content() const;
    // The view of the node's type alone.
    View typed() const;

    // The view of a node inside this one: same row, context and scheme, one level deeper.
    DefNodeView child(const JSONValue &childNode) const;
    // The "children" that are not blank, in order.
    std::vector<JSONValue> children() const;
    // The views of children(), each already known not to be blank.
    std::vector<DefNodeView> childViews() const;
    // "spacing" (default 8) times the theme's density.
    double spacing() const;
    // The node's font from its font keys over a default text style.
    Font fontFor(TextStyle defaultStyle) const;

    // Alignments by name: "leading"/"trailing"; "top"/"bottom"/"firstTextBaseline"; and the
    // nine frame positions ("topLeading", "center", ...). Anything else is centred.
    HorizontalAlignment horizontalAlignment() const;
    VerticalAlignment verticalAlignment() const;
    Alignment frameAlignment() const;
    // The children() as a stack shows them: each child's view that draws something, with a
    // divider after every "LabeledContent" child that is not the last of children().
    std::vector<View> stackChildren() const;

    // Tolerant key readers: a key of another JSON kind reads as missing.
    const JSONValue *key(const QString &name) const { return node.find(name); }
    std::optional<QString> text(const QString &name) const;
    std::optional<double> number(const QString &name) const;
    std::optional<bool> boolean(const QString &name) const;
    QString type() const { return text(QStringLiteral("type")).value_or(QString()); }
    const DefRow *rowPointer() const { return row.get(); }
    const DefTheme &theme() const { return ctx->def.theme; }
    double density() const { return ctx->def.theme.densityScale(); }
};

// Draws one node type.
using DefNodeBuilder = View (*)(const DefNodeView &view);

// The builder of a node type, or null for a type that draws nothing.
DefNodeBuilder nodeBuilder(const QString &type);

} // namespace vorn
