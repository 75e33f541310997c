#pragma once
// Where a pixel backend shows the 640 x 480 page in its output (a window, a screen): as large
// as fits at 4:3, centred, black around it. The page is first scaled up by the largest whole
// number that fits, with crisp pixels, and that picture is then scaled smoothly to the final
// size, so that every page pixel keeps a sharp core with at most a one-pixel soft edge. With
// whole-number steps only, the page stays at that first scale.
namespace keno {

struct PageLayout {
    int x = 0, y = 0, w = 0, h = 0;  // the page's place, in output pixels
    int sharp_scale = 1;             // the crisp whole-number scale drawn first
    // The page is shown at exactly its crisp scale: no smooth step.
    bool Crisp() const;
    bool operator==(const PageLayout&) const = default;
};

// An output smaller than the page shows it shrunk to fit, at 4:3 (sharp_scale 1).
PageLayout LayOutPage(int output_w, int output_h, bool whole_steps_only);

// A point in page pixels, fractional: (0.5, 0.5) is the middle of the top left pixel.
struct PagePoint {
    double x = 0, y = 0;
};

// The page point at an output point, and back; points outside the page lie beyond its edges.
PagePoint PageAt(const PageLayout& layout, double output_x, double output_y);
PagePoint OutputAt(const PageLayout& layout, PagePoint page);

// The page pixel shown by output pixel (x, y): the one under its middle. Outside the page it
// lies beyond the edge (negative, or past 639 or 479).
void PagePixelAt(const PageLayout& layout, int output_x, int output_y, int& page_x, int& page_y);

}  // namespace keno
