// The toolbar images and the application icon, drawn in code.
//
// Every image is a vector drawing on QPainter, so it stays crisp at any
// device pixel ratio: the icons render each requested size afresh instead
// of scaling a stored bitmap. Disabled buttons get a greyed, faded copy of
// the same drawing.
#pragma once

#include <QIcon>
#include <QRectF>
#include <QSize>

class QPainter;

namespace quorvix {

// The size of a toolbar image in device-independent pixels.
inline constexpr QSize kToolbarImageSize{16, 15};

// The toolbar image of command `id` (the numeric command ids of
// platform/command_ids.h), or a null QIcon for an id with no toolbar button.
QIcon ToolbarIcon(int id);

// The application's icon (window icon, About box, desktop entry): square,
// renders at any size.
QIcon AppIcon();

// Paints the application icon into `rect` of `painter`, centred and as large
// as the square that fits. The painter's state is left as it was found.
void PaintAppIcon(QPainter& painter, const QRectF& rect);

}  // namespace quorvix
