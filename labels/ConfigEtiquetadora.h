#pragma once
// The label screens' settings record `tbletiquetadora`: the label printer's
// printer name and the layout chosen last, kept in "configetq.xml" (labels
// opened from products and purchases, origin 0) or "configetqp.xml" (from
// promotions, origin 1) of the program folder, as one data-packet record.
// The layout is kept by its code as well as by its position, so that a
// deleted layout never makes the next one print in its place.
#include <QString>

struct ConfigEtiquetadora {
    QString etq_impressora_porta; // the label printer (target of the raw job)
    int etq_impressora_modelo = 0; // kept, not written by the screens
    int etq_etiqueta_modelo = 0; // 1-based position among the `etiquetas` rows
    int etq_etiqueta_codigo = 0; // `etiquetas.codigo` of that layout (0: not kept)
};

// <program folder>/configetq.xml (origin 0) or configetqp.xml (origin 1).
QString ArquivoConfigEtiquetadora(int origem);
// The record of the file; an empty record when the file is missing.
ConfigEtiquetadora LerConfigEtiquetadora(int origem);
// Rewrites the file with this one record; throws EInOutError when it
// cannot be written.
void GravarConfigEtiquetadora(const ConfigEtiquetadora& config, int origem);

// The record the label screen loaded last: its printer receives the label
// jobs (installed as the label printer's name at start-up).
ConfigEtiquetadora& tbletiquetadora();
