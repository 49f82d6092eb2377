#pragma once
// Vector drawing of a shape: a list of filled and/or stroked paths and text runs, replayed by the
// renderer. Fills use the even-odd rule, so a path drawn inside another cuts a hole.
#include "platform/geom/Geom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GradientStop {
    double offset;   // 0..1
    uint32_t color;  // 0xRRGGBB
    double alpha = 1;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::None;
    uint32_t color = 0;
    double alpha = 1;
    std::vector<GradientStop> stops;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;  // linear: (x0,y0)->(x1,y1); radial: centre, r
};

struct Stroke {
    double width = 0;  // 0: no stroke
    uint32_t color = 0;
    double alpha = 1;
    bool round = true;
};

struct PathOp {
    enum class Kind { Move, Line, Quad, Cubic, Close } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TextRun {
    std::string text;   // UTF-8, '\n' breaks lines
    double x = 0, y = 0, width = 0;  // top-left of the box; lines wrap at width when > 0
    double size = 16;
    uint32_t color = 0;
    double alpha = 1;
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Left;
    double height = 0;  // box height for bounds and hits; estimated when 0
};

struct GraphicsItem {
    Paint fill;
    Stroke stroke;
    std::vector<PathOp> path;
    bool isText = false;
    TextRun text;
};

class Graphics {
public:
    void clear();
    void beginFill(uint32_t rgb, double alpha = 1);
    void beginLinearFill(std::vector<GradientStop> stops, double x0, double y0, double x1,
                         double y1);
    void beginRadialFill(std::vector<GradientStop> stops, double cx, double cy, double r);
    void endFill();
    void lineStyle(double width, uint32_t rgb = 0, double alpha = 1);
    void noLine() { lineStyle(0); }

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closePath();
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(std::initializer_list<Point> pts);
    void drawPolygon(const std::vector<Point>& pts);
    void drawText(TextRun run);

    const std::vector<GraphicsItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    Rectangle bounds() const;
    bool hits(Point p) const;
    // New on every change and unique across all drawings, so cached rasters know when to redraw.
    uint64_t version() const { return version_; }

private:
    GraphicsItem& current();
    void startItem();
    Paint fill_;
    Stroke stroke_;
    std::vector<GraphicsItem> items_;
    bool open_ = false;
    double penX_ = 0, penY_ = 0;
    uint64_t version_ = 0;
};

}  // namespace platform
