#pragma once
// Installs the label screens at start-up: the sheet screen behind the sales
// screen's label tool, the label printer of the raw label jobs (the printer
// the label screen keeps), and the settings window's "Etiquetas" tab.
void InstalarEtiquetas();
