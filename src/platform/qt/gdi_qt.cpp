// Device contexts over Qt: the drawing record that lets a memory context be drawn again
// enlarged, the drawing objects, pens and strokes, and the primitives (lines, rectangles,
// ellipses). Text and bit-block transfers are in gdi_qt_text.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/numeric.h"

#include "platform/cp932.h"
#include "platform/qt/gdi_qt_internal.h"
#include "platform/qt/qt_gdi.h"

#include <QPainterPath>

namespace {
// Filled in on first use by GetStockPen, which marks each one stock so that DeleteObject refuses
// it.
Pen stock_pens[3];       // white, black, null
Brush stock_brushes[3];  // white, black, null
}  // namespace

namespace gdi_qt {

// What a context draws with while nothing is selected; every drawing call falls back to these when
// its pen or brush pointer is null.
HPEN Default_Pen() { return GetStockPen(BLACK_PEN); }
HBRUSH Default_Brush() { return GetStockBrush(WHITE_BRUSH); }

// False without a record or once it has overflowed. A call is charged its copied size plus
// kCallBytes. If that would push the record past kMaxBytes, the record is emptied and marked
// overflowed, so it keeps nothing until it is cleared.
bool Will_Keep(HDC hdc, size_t size) {
    if (!hdc->record || hdc->record->overflowed) return false;
    if (hdc->record->bytes + size + DrawingRecord::kCallBytes > DrawingRecord::kMaxBytes) {
        Stop_Keeping(hdc);
        return false;
    }
    return true;
}

// Tests Will_Keep again, so a caller that checked first only to avoid building a costly copy still
// adds the call just once. The second test sees the same byte count and gives the same answer.
void Keep(HDC hdc, unsigned uses, size_t size, std::function<void(HDC)> draw) {
    if (Will_Keep(hdc, size)) hdc->record->Add(hdc, uses, size, std::move(draw));
}

// Returns early when already overflowed, so repeated refusals do not bump the generation each
// time. Changed drops the cached enlarged drawing, which was made from calls that are now gone.
void Stop_Keeping(HDC hdc) {
    if (!hdc->record || hdc->record->overflowed) return;
    hdc->record->calls = {};
    hdc->record->bytes = 0;
    hdc->record->overflowed = true;
    hdc->record->Changed();
}

// Only an image context without a clip qualifies, and only when the area holds the whole image.
// Clear also resets the overflowed flag, so a context that stopped keeping starts again here.
// Callers do this before Keep so the covering call becomes the first kept call.
void Forget_When_Covered(HDC hdc, const QRect& area) {
    if (hdc->record && hdc->image && !hdc->clipped && area.contains(hdc->image->rect())) {
        hdc->record->Clear();
    }
}

// XOR applies only to image contexts; a painter context (no image) draws plainly, as DcPainter
// sets the XOR composition only when there is an image.
bool Xor(HDC hdc) { return hdc->rop2 == R2_XORPEN && hdc->image; }

// Only the four copy, AND, OR and XOR operations map to a composition. Any other rop returns
// Source as a placeholder with *ok false, so the caller must check ok before using the mode.
QPainter::CompositionMode Blt_Mode(DWORD rop, bool* ok) {
    *ok = true;
    switch (rop) {
        case SRCCOPY: return QPainter::CompositionMode_Source;
        case SRCAND: return QPainter::RasterOp_SourceAndDestination;
        case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
        case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
        default: *ok = false; return QPainter::CompositionMode_Source;
    }
}

}  // namespace gdi_qt

using namespace gdi_qt;

namespace {

// How the selected pen draws an outline. A styled pen fills its gaps with the background
// colour while the background mode is opaque, as the desktop does; in XOR mode the dots
// are then drawn with pen ^ background so that they combine to pen ^ destination.
struct StrokeStyle {
    // Stays false only for a PS_NULL pen; Stroke_With then draws nothing at all.
    bool visible = false;
    bool gap_pass = false;  // the background-coloured pass under a styled pen
    // Drawn enlarged: the pen is as wide as a pixel of the context, and its centre lies in the
    // middle of the pixels it covers there (strokes at 100 % cover the pixel right of and
    // below their coordinates).
    bool enlarged = false;
    // Solid one-pixel pen in the background colour, drawn under the dashes so the gaps show the
    // background.
    QPen gap_pen;
    QPen pen;
};

// Builds the pens for the selected pen under the context's current modes. It is recomputed per
// call because the pen, background mode and colour can change between calls.
StrokeStyle Stroke_Style(HDC hdc) {
    StrokeStyle style;
    const Pen* pen = hdc->pen ? hdc->pen : Default_Pen();
    if (pen->style == PS_NULL) return style;
    style.visible = true;
    // A high-density window surface is drawn enlarged as well, so its lines are as wide as
    // the elements' lines copied onto it; drawn reduced, a line is not (Reduced).
    style.enlarged = !Reduced(hdc) &&
                     (hdc->transformed || (hdc->image && hdc->image->devicePixelRatio() != 1.0));
    // A width of 0 or less draws as one pixel.
    const int width = pen->width < 1 ? 1 : pen->width;
    // Only one-pixel pens are dashed; a wider styled pen draws solid.
    const bool styled = pen->style != PS_SOLID && width == 1;
    COLORREF dots = pen->color;
    if (styled && hdc->bk_mode == OPAQUE) {
        style.gap_pass = true;
        style.gap_pen = QPen(Qt_Color(hdc->bk_color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // XOR example: pen 0x0000FF, background 0xFFFFFF. The gap pass turns the line's pixels
        // into bk^dest, and the dots then XOR (pen^bk) over them. This gives pen^dest on the dots
        // and bk^dest in the gaps.
        dots = Xor(hdc) ? (pen->color ^ hdc->bk_color) : pen->color;
    }
    QPen qpen(Qt_Color(dots), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // A cosmetic pen stays one device pixel wide under any transform; an enlarged pen is scaled
    // with the drawing instead.
    if (width == 1 && !style.enlarged) qpen.setCosmetic(true);
    if (styled) {
        switch (pen->style) {
            // Dash lengths are in pen widths, which for these one-pixel pens are pixels: a dot pen
            // is one pixel on, one off.
            case PS_DOT: qpen.setDashPattern({1, 1}); break;
            case PS_DASH: qpen.setDashPattern({6, 2}); break;
            case PS_DASHDOT: qpen.setDashPattern({6, 2, 1, 2}); break;
            // PS_DASHDOTDOT and any other non-solid style fall here.
            default: qpen.setDashPattern({6, 2, 1, 2, 1, 2}); break;
        }
    }
    style.pen = qpen;
    return style;
}

// Draws the gap pass first so the dots land over it. The half-pixel translate centres an enlarged
// stroke in its pixels. Pass centred false when the shape already carries that shift, as
// Enlarged_Line's lines do. save and restore keep the translate from reaching later drawing.
template <typename Shape>
void Stroke_With(QPainter& painter, const StrokeStyle& style, Shape shape, bool centred = true) {
    if (!style.visible) return;
    if (style.enlarged && centred) {
        painter.save();
        painter.translate(0.5, 0.5);
    }
    painter.setBrush(Qt::NoBrush);
    if (style.gap_pass) {
        painter.setPen(style.gap_pen);
        shape(painter);
    }
    painter.setPen(style.pen);
    shape(painter);
    if (style.enlarged && centred) painter.restore();
}

// A line as drawn enlarged. At 100 % a line covers the pixels from its smaller end along its
// longer axis up to, not including, its larger end; enlarged, the stroke runs from the near
// edge of the one to the near edge of the other, through the middle of the pixels across it.
QLineF Enlarged_Line(QPoint from, QPoint to) {
    // Ties go to the x axis. The subtraction is done in 64 bits so that coordinates far apart
    // cannot overflow int.
    const bool along_x =
        std::abs(int64_t(to.x()) - from.x()) >= std::abs(int64_t(to.y()) - from.y());
    // Orders the ends so that from is the smaller end along the longer axis.
    if (along_x ? to.x() < from.x() : to.y() < from.y()) std::swap(from, to);
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y();
    const double length = std::hypot(dx, dy);
    // A zero-length line (both ends equal) is returned unshifted at its point.
    if (!(length > 0.0)) return QLineF(QPointF(from), QPointF(from));
    // Example: (0,0) to (4,0) gives length 4 and shift (0, 0.5), so the line runs (0,0.5)–(4,0.5).
    // That covers pixels 0 to 3 through the middle of row 0. For (0,0) to (3,3) the shift is about
    // (0.146, 0.146).
    const QPointF shift(0.5 - 0.5 * dx / length, 0.5 - 0.5 * dy / length);
    return QLineF(QPointF(from) + shift, QPointF(to) + shift);
}

// One segment with the style's pen (and its gap pass).
void Stroke_Line(QPainter& painter, const StrokeStyle& style, const QPoint& from,
                 const QPoint& to) {
    // The enlarged line already carries its half-pixel shift, so Stroke_With is told not to
    // translate again.
    if (style.enlarged) {
        const QLineF line = Enlarged_Line(from, to);
        Stroke_With(
            painter, style, [&](QPainter& q) { q.drawLine(line); }, false);
    } else {
        Stroke_With(painter, style, [&](QPainter& q) { q.drawLine(from, to); });
    }
}

// Draws an outline with the selected pen.
template <typename Shape>
void Stroke(HDC hdc, QPainter& painter, Shape shape) {
    Stroke_With(painter, Stroke_Style(hdc), shape);
}

// Whether drawing a shape a second time leaves a picture as it was: everything is drawn in
// one opaque colour by plain copying, so the pixels touched only ever take that colour.
bool Redraw_ChangesNothing(HDC hdc, const StrokeStyle& style) {
    // With a gap pass or XOR, a second drawing changes pixels again, so a repeated shape must then
    // still be drawn.
    return hdc->image && !Xor(hdc) && !style.gap_pass;
}

// The shapes already drawn in a batch, by their four coordinates (open addressing; a key
// with the gap value in its first place marks an empty slot, as no drawn shape has one).
class DrawnShapes {
public:
    // Segments use (x1,y1,x2,y2), ellipses (left,top,right,bottom); a shape counts as drawn only
    // when all four match.
    struct Key {
        int32_t a, b, c, d;
        bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
    };
    // True when the key was not there before (it is now).
    bool Insert(const Key& key) {
        // Keeps the table at most half full after this insert. The very first insert finds it
        // empty and Grow allocates 1024 slots; doubling keeps the size a power of two, which the
        // masks below need.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Hash(key) & (slots_.size() - 1);
        while (slots_[i].a != GAP_VALUE) {
            // A duplicate leaves the table unchanged and reports false, which is how callers skip
            // it.
            if (slots_[i] == key) return false;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = key;
        ++count_;
        return true;
    }

private:
    // Multiplies the two coordinate pairs into one 64-bit value; the final shift folds high bits
    // into the low bits that the mask keeps.
    static size_t Hash(const Key& k) {
        uint64_t h = (uint64_t(uint32_t(k.a)) << 32 | uint32_t(k.b)) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(uint32_t(k.c)) << 32 | uint32_t(k.d)) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    void Grow() {
        // Builds the doubled empty table, then swaps it in, so old holds the previous entries for
        // reinsertion. Reinserting cannot grow again, as at most a quarter of the new slots get
        // filled.
        std::vector<Key> old(slots_.empty() ? 0 : slots_.size() * 2, Key{GAP_VALUE, 0, 0, 0});
        old.swap(slots_);
        if (slots_.empty()) slots_.assign(1024, Key{GAP_VALUE, 0, 0, 0});
        count_ = 0;
        for (const Key& k : old) {
            if (k.a != GAP_VALUE) Insert(k);
        }
    }
    std::vector<Key> slots_;
    size_t count_ = 0;
};

// A null brush draws nothing. NoPen keeps the fill from drawing an edge of its own.
void Fill(HDC hdc, QPainter& painter, const QRectF& area, bool ellipse) {
    const Brush* brush = hdc->brush ? hdc->brush : Default_Brush();
    if (brush->null) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt_Color(brush->color));
    if (ellipse) {
        painter.drawEllipse(area);
    } else {
        painter.drawRect(area);
    }
}

}  // namespace

// The kind is not Memory, so Keep_Drawing never gives this context a record and no bitmap can be
// selected into it. The image is drawn on directly.
HDC Create_ImageDC(QImage* image, int dpi_x, int dpi_y) {
    HDC hdc = new DeviceContext;
    hdc->kind = DeviceContext::Kind::Printer;
    hdc->image = image;
    hdc->dpi_x = dpi_x;
    hdc->dpi_y = dpi_y;
    return hdc;
}

// Every call draws through the caller's painter, which DcPainter saves and restores around each
// call. There is no image, so XOR is never applied.
HDC Create_PainterDC(QPainter* painter, int dpi_x, int dpi_y) {
    HDC hdc = new DeviceContext;
    hdc->kind = DeviceContext::Kind::Printer;
    hdc->device_painter = painter;
    hdc->dpi_x = dpi_x;
    hdc->dpi_y = dpi_y;
    return hdc;
}

QImage* Dc_Image(HDC hdc) { return hdc ? hdc->image : nullptr; }

// Clears aborted, so a context stopped by an earlier procedure draws again. DcPainter asks the
// procedure at most every 30 ms and stops drawing once it returns 0.
int SetAbortProc(HDC hdc, ABORTPROC proc) {
    if (hdc == nullptr) return 0;
    hdc->abort_proc = proc;
    hdc->aborted = false;
    return 1;
}

HDC GetDC(HWND hwnd) { return hwnd ? hwnd->GetDC() : nullptr; }

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hwnd || !hdc) return 0;
    hwnd->ReleaseDC(hdc);
    return 1;
}

// Pen and brush are copied by value, and only for the uses named, since a selected object may be
// deleted after the call. A font is copied only when one is selected; otherwise the replay runs
// with none. The byte count grows by the same amount Will_Keep charged.
void DrawingRecord::Add(HDC hdc, unsigned uses, size_t size, std::function<void(HDC)> draw) {
    Call call;
    if (uses & kPen) {
        call.state.has_pen = true;
        call.state.pen = *(hdc->pen ? hdc->pen : Default_Pen());
    }
    if (uses & kBrush) {
        call.state.has_brush = true;
        call.state.brush = *(hdc->brush ? hdc->brush : Default_Brush());
    }
    if ((uses & kFont) && hdc->font) {
        call.state.has_font = true;
        call.state.font = *hdc->font;
    }
    call.state.rop2 = hdc->rop2;
    call.state.bk_mode = hdc->bk_mode;
    call.state.bk_color = hdc->bk_color;
    call.state.text_color = hdc->text_color;
    call.state.position = hdc->position;
    call.draw = std::move(draw);
    calls.push_back(std::move(call));
    bytes += size + kCallBytes;
    Changed();
}

namespace gdi_qt {

// Points the target's pen, brush and font at the copies inside the record, so the record must not
// change while it replays. Each call reruns the drawing function on the target, which is why the
// target must keep nothing itself.
void Replay(DrawingRecord& record, HDC target) {
    for (DrawingRecord::Call& call : record.calls) {
        DrawingRecord::State& state = call.state;
        target->pen = state.has_pen ? &state.pen : nullptr;
        target->brush = state.has_brush ? &state.brush : nullptr;
        target->font = state.has_font ? &state.font : nullptr;
        target->rop2 = state.rop2;
        target->bk_mode = state.bk_mode;
        target->bk_color = state.bk_color;
        target->text_color = state.text_color;
        target->position = state.position;
        call.draw(target);
    }
    // Only the object pointers are reset, so the target holds nothing into the record afterwards;
    // the modes, colours and position stay as the last call left them.
    target->pen = nullptr;
    target->brush = nullptr;
    target->font = nullptr;
}

}  // namespace gdi_qt

size_t Kept_Drawing_Bytes(HDC memory_dc) {
    return memory_dc && memory_dc->record ? memory_dc->record->bytes : 0;
}

// Only memory contexts get a record, and a context that already has one keeps it.
void Keep_Drawing(HDC memory_dc) {
    if (memory_dc && memory_dc->kind == DeviceContext::Kind::Memory && !memory_dc->record) {
        memory_dc->record = std::make_shared<DrawingRecord>();
    }
}

// The 1×1 black image lets drawing work before any bitmap is selected. DPI is copied from hdc when
// one is given.
HDC CreateCompatibleDC(HDC hdc) {
    HDC mem = new DeviceContext;
    mem->kind = DeviceContext::Kind::Memory;
    if (hdc) {
        mem->dpi_x = hdc->dpi_x;
        mem->dpi_y = hdc->dpi_y;
    }
    mem->own_bitmap.image = New_Image(1, 1, Qt::black);
    mem->image = &mem->own_bitmap.image;
    return mem;
}

// The selected bitmap is released, not deleted, so it can be selected elsewhere or deleted
// afterwards.
int DeleteDC(HDC hdc) {
    if (!hdc) return 0;
    if (hdc->bitmap) hdc->bitmap->selected_in = nullptr;
    delete hdc;
    return 1;
}

// Width and height come from the image, else from the painter's device, else 0.
int GetDeviceCaps(HDC hdc, int index) {
    if (!hdc) return 0;
    switch (index) {
        case LOGPIXELSX: return hdc->dpi_x;
        case LOGPIXELSY: return hdc->dpi_y;
        case HORZRES:
            if (hdc->image) return hdc->image->width();
            return hdc->device_painter && hdc->device_painter->device()
                       ? hdc->device_painter->device()->width()
                       : 0;
        case VERTRES:
            if (hdc->image) return hdc->image->height();
            return hdc->device_painter && hdc->device_painter->device()
                       ? hdc->device_painter->device()->height()
                       : 0;
        default: return 0;
    }
}

// The context is ignored; the size alone decides the bitmap.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    HBITMAP bitmap = new Bitmap;
    bitmap->image = New_Image(width, height, Qt::black);
    return bitmap;
}

// The colour keeps only its low 24 bits, as do all the colour setters here.
HPEN CreatePen(int style, int width, COLORREF color) {
    HPEN pen = new Pen;
    pen->style = style;
    pen->width = width;
    pen->color = color & 0xFFFFFF;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    HBRUSH brush = new Brush;
    brush->color = color & 0xFFFFFF;
    return brush;
}

HFONT CreateFontIndirectA(const tagLOGFONTA* log_font) {
    if (!log_font) return nullptr;
    HFONT font = new Font;
    font->log_font = *log_font;
    font->font = Qt_Font(*log_font);
    return font;
}

// Set up on first call. Any index other than WHITE_PEN or NULL_PEN gives the black pen.
HPEN GetStockPen(int index) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        for (Pen& p : stock_pens) p.stock = true;
        stock_pens[0].color = 0xFFFFFF;
        stock_pens[2].style = PS_NULL;
    }
    switch (index) {
        case WHITE_PEN: return &stock_pens[0];
        case NULL_PEN: return &stock_pens[2];
        default: return &stock_pens[1];
    }
}

// Any index other than BLACK_BRUSH or NULL_BRUSH gives the white brush.
HBRUSH GetStockBrush(int index) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        for (Brush& b : stock_brushes) b.stock = true;
        stock_brushes[0].color = 0xFFFFFF;
        stock_brushes[2].null = true;
    }
    switch (index) {
        case BLACK_BRUSH: return &stock_brushes[1];
        case NULL_BRUSH: return &stock_brushes[2];
        default: return &stock_brushes[0];
    }
}

// With nothing selected, the default stock pen is returned, so selecting the returned value
// restores a real pen.
HPEN SelectObject(HDC hdc, HPEN pen) {
    if (!hdc || !pen) return nullptr;
    HPEN previous = hdc->pen ? hdc->pen : Default_Pen();
    hdc->pen = pen;
    return previous;
}

HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
    if (!hdc || !brush) return nullptr;
    HBRUSH previous = hdc->brush ? hdc->brush : Default_Brush();
    hdc->brush = brush;
    return previous;
}

// Unlike pens and brushes, the previous font may be null when none was selected.
HFONT SelectObject(HDC hdc, HFONT font) {
    if (!hdc || !font) return nullptr;
    HFONT previous = hdc->font;
    hdc->font = font;
    return previous;
}

// Refused for a non-memory context and for a bitmap selected into another context. Reselecting
// into the same context is allowed. The kept calls drew on the previous bitmap, so the record is
// cleared.
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    if (!hdc || !bitmap || hdc->kind != DeviceContext::Kind::Memory) return nullptr;
    if (bitmap->selected_in && bitmap->selected_in != hdc) return nullptr;
    HBITMAP previous = hdc->bitmap;
    if (previous) previous->selected_in = nullptr;
    hdc->bitmap = bitmap;
    bitmap->selected_in = hdc;
    hdc->image = &bitmap->image;
    if (hdc->record) hdc->record->Clear();
    return previous;
}

// Stock pens are shared static objects and are never deleted.
int DeleteObject(HPEN pen) {
    if (!pen || pen->stock) return 0;
    delete pen;
    return 1;
}

int DeleteObject(HBRUSH brush) {
    if (!brush || brush->stock) return 0;
    delete brush;
    return 1;
}

int DeleteObject(HFONT font) {
    if (!font) return 0;
    delete font;
    return 1;
}

// A bitmap still selected into a context is refused; DeleteDC or selecting another bitmap releases
// it.
int DeleteObject(HBITMAP bitmap) {
    if (!bitmap || bitmap->selected_in) return 0;
    delete bitmap;
    return 1;
}

int DeleteObject(HRGN rgn) {
    if (!rgn) return 0;
    delete rgn;
    return 1;
}

int SetROP2(HDC hdc, int mode) {
    if (!hdc) return 0;
    const int previous = hdc->rop2;
    hdc->rop2 = mode;
    return previous;
}

int SetBkMode(HDC hdc, int mode) {
    if (!hdc) return 0;
    const int previous = hdc->bk_mode;
    hdc->bk_mode = mode;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    if (!hdc) return CLR_INVALID;
    const COLORREF previous = hdc->bk_color;
    hdc->bk_color = color & 0xFFFFFF;
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    if (!hdc) return CLR_INVALID;
    const COLORREF previous = hdc->text_color;
    hdc->text_color = color & 0xFFFFFF;
    return previous;
}

// An empty or inverted rectangle draws nothing and returns 0. Keep runs before painting, so the
// call is recorded even when the painter cannot draw.
int Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc || right <= left || bottom <= top) return 0;
    Keep(hdc, DrawingRecord::kPen | DrawingRecord::kBrush, 0,
         [=](HDC again) { Rectangle(again, left, top, right, bottom); });
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    const Pen* pen = hdc->pen ? hdc->pen : Default_Pen();
    // Example with a visible pen, left 0 and right 10: the fill is 1 wide-8 from x 1, covering
    // pixels 1 to 8. The outline, 0 to 9, then draws pixels 0 and 9.
    const double inset = pen->style == PS_NULL ? 0.0 : 1.0;
    // Interior first, then the outline over its edge pixels.
    Fill(hdc, *painter,
         QRectF(left + inset, top + inset, double(right) - left - 1 - inset,
                double(bottom) - top - 1 - inset),
         false);
    const QRectF outline(left, top, double(right) - left - 1, double(bottom) - top - 1);
    Stroke(hdc, *painter, [&](QPainter& p) { p.drawRect(outline); });
    return 1;
}

int Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc || right <= left || bottom <= top) return 0;
    Keep(hdc, DrawingRecord::kPen | DrawingRecord::kBrush, 0,
         [=](HDC again) { Ellipse(again, left, top, right, bottom); });
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    // The box is one pixel short of right and bottom, like Rectangle's outline.
    const QRectF box(left, top, double(right) - left - 1, double(bottom) - top - 1);
    Fill(hdc, *painter, box, true);
    Stroke(hdc, *painter, [&](QPainter& p) { p.drawEllipse(box); });
    return 1;
}

// A null brush returns 0, but an empty rectangle returns 1 with nothing drawn. Forget_When_Covered
// runs before Keep so a fill over the whole bitmap becomes the first kept call. The brush is
// copied into the call, so it needs no uses flag.
int FillRect(HDC hdc, const tagRECT* rect, HBRUSH brush) {
    if (!hdc || !rect || !brush || brush->null) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    Forget_When_Covered(hdc, Qt_Rect(*rect));
    Keep(hdc, 0, 0,
         [area = *rect, fill = *brush](HDC again) mutable { FillRect(again, &area, &fill); });
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    // Source composition replaces the pixels, overriding the XOR mode DcPainter may have set.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(Qt_Rect(*rect), Qt_Color(brush->color));
    return 1;
}

// Not kept: each kept call records the position it was made at, so a replay starts from the same
// point.
int MoveToEx(HDC hdc, int x, int y, tagPOINT* previous) {
    if (!hdc) return 0;
    if (previous) {
        previous->x = hdc->position.x();
        previous->y = hdc->position.y();
    }
    hdc->position = QPoint(x, y);
    return 1;
}

// When there is no painter (aborted, or no image), it returns 0 and leaves the position where it
// was.
int LineTo(HDC hdc, int x, int y) {
    if (!hdc) return 0;
    Keep(hdc, DrawingRecord::kPen, 0, [=](HDC again) { LineTo(again, x, y); });
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    const QPoint from = hdc->position;
    const QPoint to(x, y);
    Stroke_Line(*painter, Stroke_Style(hdc), from, to);
    hdc->position = to;
    return 1;
}

int Polyline(HDC hdc, const tagPOINT* points, int count) {
    if (!hdc || !points || count < 2) return 0;
    // Checked first so the copy of the points is built only when it will be kept.
    if (Will_Keep(hdc, sizeof(tagPOINT) * size_t(count))) {
        Keep(hdc, DrawingRecord::kPen, sizeof(tagPOINT) * size_t(count),
             [copy = std::vector<tagPOINT>(points, points + count)](HDC again) {
                 Polyline(again, copy.data(), static_cast<int>(copy.size()));
             });
    }
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
    const StrokeStyle style = Stroke_Style(hdc);
    if (style.enlarged) {
        // Segment by segment: each covers its start pixel and not its end, as at 100 %.
        for (int i = 1; i < count; ++i) {
            Stroke_Line(*painter, style, polygon.point(i - 1), polygon.point(i));
        }
    } else {
        // Unlike LineTo, the current position is not moved.
        Stroke_With(*painter, style, [&](QPainter& p) { p.drawPolyline(polygon); });
    }
    return 1;
}

namespace {

// What a kept copy of a polyline drawn with an opaque solid pen needs: of a run of consecutive
// points on one pixel column only the first, the lowest, the highest and the last, in their
// order. The segments left out lie on that column within the span the kept ones cover, and a
// flat-capped pen covers a union of spans on one column exactly as it covers the span, so the
// drawing enlarged is the same; a dense series keeps a few points per column.
std::vector<tagPOINT> Column_Extremes(const tagPOINT* points, int count) {
    // Example on one column: y values 3, 7, 1, 9, 4, 6 form a run longer than four. It keeps the
    // first (3), the lowest (1), the highest (9) and the last (6), in that order. Gap points are
    // kept in place, so lifts of the pen are preserved.
    std::vector<tagPOINT> kept;
    auto gap = [](const tagPOINT& p) { return p.x == GAP_VALUE || p.y == GAP_VALUE; };
    int i = 0;
    while (i < count) {
        if (gap(points[i])) {
            kept.push_back(points[i++]);
            continue;
        }
        int end = i + 1;
        while (end < count && !gap(points[end]) && points[end].x == points[i].x) ++end;
        // Runs of four points or fewer have nothing to drop and are kept whole.
        if (end - i <= 4) {
            kept.insert(kept.end(), points + i, points + end);
        } else {
            int low = i;
            int high = i;
            for (int k = i + 1; k < end; ++k) {
                if (points[k].y < points[low].y) low = k;
                if (points[k].y > points[high].y) high = k;
            }
            kept.push_back(points[i]);
            for (int k : {std::min(low, high), std::max(low, high)}) {
                // The lowest or highest point is not added a second time when it is the first or
                // the last.
                if (k != i && k != end - 1) kept.push_back(points[k]);
            }
            kept.push_back(points[end - 1]);
        }
        i = end;
    }
    return kept;
}

}  // namespace

// A point with a gap coordinate lifts the pen, and the next point starts a new run without a line
// to it. Returns 1 even when nothing could be drawn.
int GapPolyline(HDC hdc, const tagPOINT* points, int count) {
    if (!hdc || !points) return 0;
    if (count > 0 && Will_Keep(hdc, 0)) {
        const Pen* pen = hdc->pen ? hdc->pen : Default_Pen();
        // A pen wider than one pixel draws solid (Stroke_Style dashes only one-pixel pens). Column
        // thinning is used only for solid, non-XOR image drawing, where leaving out segments
        // inside a column's span changes no pixel.
        const bool solid = pen->style == PS_SOLID || pen->width > 1;
        std::vector<tagPOINT> copy = solid && !Xor(hdc) && hdc->image
                                         ? Column_Extremes(points, count)
                                         : std::vector<tagPOINT>(points, points + count);
        const size_t bytes = sizeof(tagPOINT) * copy.size();
        Keep(hdc, DrawingRecord::kPen, bytes, [copy = std::move(copy)](HDC again) {
            GapPolyline(again, copy.data(), static_cast<int>(copy.size()));
        });
    }
    auto gap = [](const tagPOINT& p) { return p.x == GAP_VALUE || p.y == GAP_VALUE; };
    DcPainter painter(hdc);
    const StrokeStyle style = Stroke_Style(hdc);
    // Repeated segments are skipped only when drawing them again would change nothing. Checking
    // last first catches a segment repeated at once without a table lookup.
    const bool skip_repeats = painter.ok() && Redraw_ChangesNothing(hdc, style);
    DrawnShapes drawn;
    DrawnShapes::Key last{GAP_VALUE, 0, 0, 0};
    // Set once for the whole run; with a gap pass each segment goes through Stroke_Line, which
    // sets both pens itself.
    if (painter.ok() && style.visible && !style.gap_pass) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(style.pen);
    }
    bool pen_down = false;
    for (int i = 0; i < count; ++i) {
        const tagPOINT& p = points[i];
        if (gap(p)) {
            pen_down = false;
            continue;
        }
        const QPoint to(p.x, p.y);
        if (pen_down && painter.ok() && style.visible) {
            const QPoint from = hdc->position;
            const DrawnShapes::Key key{from.x(), from.y(), to.x(), to.y()};
            if (!skip_repeats || (!(key == last) && drawn.Insert(key))) {
                if (style.gap_pass) {
                    Stroke_Line(*painter, style, from, to);
                } else if (style.enlarged) {
                    painter->drawLine(Enlarged_Line(from, to));
                } else {
                    painter->drawLine(from, to);
                }
            }
            last = key;
        }
        // Without a painter LineTo leaves the position where the run began.
        if (!pen_down || painter.ok()) hdc->position = to;
        pen_down = true;
    }
    return 1;
}

namespace {

// Polygons each ending at a point with a gap coordinate (and at the end) as one shape, the
// union of them by nonzero winding (polygons of one orientation add up).
QPainterPath Union_Path(const tagPOINT* points, int count) {
    QPainterPath shape;
    // With nonzero winding, overlapping polygons of one orientation fill once, so a translucent
    // fill is not darker where they overlap.
    shape.setFillRule(Qt::WindingFill);
    QPolygonF polygon;
    const auto add_polygon = [&] {
        // Fewer than three points enclose nothing and are dropped; the polygon is closed by
        // repeating its first point.
        if (polygon.size() >= 3) {
            polygon << polygon.front();
            shape.addPolygon(polygon);
        }
        polygon.clear();
    };
    for (int i = 0; i < count; ++i) {
        if (points[i].x == GAP_VALUE || points[i].y == GAP_VALUE) {
            add_polygon();
        } else {
            polygon << QPointF(points[i].x, points[i].y);
        }
    }
    add_polygon();
    return shape;
}

}  // namespace

int TranslucentUnion(HDC hdc, const tagPOINT* points, int count, COLORREF color, int alpha,
                     const tagRECT& clip, const std::vector<std::vector<tagPOINT>>& within) {
    if (!hdc || !points) return 0;
    // The kept size counts the main points and every shape in within, since all of them are
    // copied.
    size_t bytes = sizeof(tagPOINT) * size_t(count);
    for (const auto& shape : within) bytes += sizeof(tagPOINT) * shape.size();
    if (count > 0 && Will_Keep(hdc, bytes)) {
        Keep(hdc, 0, bytes,
             [copy = std::vector<tagPOINT>(points, points + count), color, alpha, clip,
              within](HDC again) {
                 TranslucentUnion(again, copy.data(), static_cast<int>(copy.size()), color, alpha,
                                  clip, within);
             });
    }
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    QColor fill = Qt_Color(color);
    // Alpha outside 0–255 is clamped, e.g. 300 gives 255 and -5 gives 0.
    fill.setAlpha(std::clamp(alpha, 0, 255));
    // The clip rectangle and each shape in within are intersected, so the fill shows only where
    // every one of them covers.
    painter->setClipRect(Qt_Rect(clip), Qt::IntersectClip);
    for (const auto& other : within) {
        painter->setClipPath(Union_Path(other.data(), static_cast<int>(other.size())),
                             Qt::IntersectClip);
    }
    painter->fillPath(Union_Path(points, count), fill);
    return 1;
}

int TranslucentPolygons(HDC hdc, const tagPOINT* points, int count, COLORREF color, int alpha,
                        const tagRECT& clip) {
    if (!hdc || !points) return 0;
    if (count > 0 && Will_Keep(hdc, sizeof(tagPOINT) * size_t(count))) {
        Keep(hdc, 0, sizeof(tagPOINT) * size_t(count),
             [copy = std::vector<tagPOINT>(points, points + count), color, alpha, clip](HDC again) {
                 TranslucentPolygons(again, copy.data(), static_cast<int>(copy.size()), color,
                                     alpha, clip);
             });
    }
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    QColor fill = Qt_Color(color);
    fill.setAlpha(std::clamp(alpha, 0, 255));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->setClipRect(Qt_Rect(clip), Qt::IntersectClip);
    QPolygon polygon;
    const auto fill_polygon = [&] {
        // Each polygon is filled on its own, so where two overlap the translucent colour is
        // applied twice, unlike TranslucentUnion.
        if (polygon.size() >= 3) painter->drawPolygon(polygon, Qt::OddEvenFill);
        polygon.clear();
    };
    for (int i = 0; i < count; ++i) {
        if (points[i].x == GAP_VALUE || points[i].y == GAP_VALUE) {
            fill_polygon();
        } else {
            polygon << QPoint(points[i].x, points[i].y);
        }
    }
    fill_polygon();
    return 1;
}

int Ellipses(HDC hdc, const tagRECT* boxes, int count) {
    if (!hdc || !boxes) return 0;
    if (count > 0 && Will_Keep(hdc, sizeof(tagRECT) * size_t(count))) {
        Keep(hdc, DrawingRecord::kPen | DrawingRecord::kBrush, sizeof(tagRECT) * size_t(count),
             [copy = std::vector<tagRECT>(boxes, boxes + count)](HDC again) {
                 Ellipses(again, copy.data(), static_cast<int>(copy.size()));
             });
    }
    DcPainter painter(hdc);
    if (!painter.ok()) return 0;
    const StrokeStyle style = Stroke_Style(hdc);
    const Brush* brush = hdc->brush ? hdc->brush : Default_Brush();
    // Every pixel of the shape gets one colour when the brush is null, the pen draws nothing, or
    // both share a colour; only then can a repeated box be skipped.
    const bool one_colour = brush->null || !style.visible ||
                            brush->color == (hdc->pen ? hdc->pen : Default_Pen())->color;
    const bool skip_repeats = one_colour && Redraw_ChangesNothing(hdc, style);
    DrawnShapes drawn;
    for (int i = 0; i < count; ++i) {
        const tagRECT& r = boxes[i];
        // Empty boxes are skipped, but the call still returns 1.
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (skip_repeats && !drawn.Insert({r.left, r.top, r.right, r.bottom})) continue;
        const QRectF box(r.left, r.top, double(r.right) - r.left - 1, double(r.bottom) - r.top - 1);
        Fill(hdc, *painter, box, true);
        Stroke_With(*painter, style, [&](QPainter& q) { q.drawEllipse(box); });
    }
    return 1;
}
