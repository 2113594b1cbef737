#pragma once
// Where the table map puts its buttons: one 103 x 57 button per table in
// rows from left to right, 107 pixels apart across and 60 down, starting at
// (5, 5) of the map's panel; a row ends when the next column would start
// past the panel's width. The return button takes the slot after the last
// table.
#include <QList>
#include <QRect>

inline constexpr int kLarguraBotaoMesa = 103;
inline constexpr int kAlturaBotaoMesa = 57;

// `quantidade` tables and the return button, in that order, on a panel
// `largura` pixels wide.
QList<QRect> PosicoesMapaMesas(int quantidade, int largura);
