#pragma once
// Qt's own texts in Portuguese: the standard file, folder, print and message
// dialogs and the standard buttons ("Abrir", "Examinar em", "Cancelar").
// Debian ships Qt's translations as a package of their own; without it the
// dialogs stay as Qt writes them.

// Installs Qt's Brazilian Portuguese translations on the application, once;
// true when they were found and installed.
bool InstalarTraducoesQt();
