#pragma once
// The program's colours by name. The screens' style sheet (style/*.qss)
// spells the same ones; code that paints by hand (delegates, glyphs) takes
// them from here.
#include <QColor>

namespace ui::colour {

inline const QColor navy{0x00, 0x00, 0x80}; // title bars, captions, figures
inline const QColor screen{0xe4, 0xea, 0xf2}; // behind the sales screen's panels
inline const QColor footer{0xc9, 0xd4, 0xe3}; // foot and total bars
inline const QColor panelBorder{0x9a, 0xa9, 0xbd}; // around the white panels
inline const QColor note{0xff, 0xf8, 0xc6}; // notes over the sale (tab, complement)
inline const QColor readOnly{0xe3, 0xe3, 0xe3}; // fields the operator does not type in
inline const QColor displayFigures{0x7c, 0xfc, 0x00}; // green figures of the black totals
inline const QColor alert{0xff, 0x00, 0x00}; // warnings, amounts owed
inline const QColor ok{0x00, 0x80, 0x00}; // a settled state (a stable weight)
inline const QColor highlight{0xff, 0xff, 0x00}; // yellow on navy

} // namespace ui::colour
