#pragma once
// Tfrmconfignf ("Configurações avançadas para a transmissão das notas
// fiscais"): the values of "confnf.xml" (wait, tries, interval, time-out,
// the program's resends, the library choices) and the TLS item of `path`.
#include "core/ConfNf.h"
#include "settings/SettingsBinding.h"

#include "core/ui/EditorFrame.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

class Tfrmconfignf : public EditorFrame {
    Q_OBJECT
public:
    explicit Tfrmconfignf(QWidget* parent = nullptr);

    // Shows the dialog modally and releases it.
    static void Abrir();

    // The activation's load: the file's record and the TLS setting.
    void Carregar();
    // "&Salvar": every number checked first; then the file and `path`; the
    // dialog closes. False (nothing written) after a refusal.
    bool Salvar();
    // "Definir Default": asks, then writes the defaults at once and shows
    // them (the TLS item stays).
    void DefinirDefault();

    QLineEdit *edtaguardaconsultaret, *edtintervalotentativas, *edttentativas, *edttimeout, *edtqtde;
    QCheckBox* cbajustaaguardaconsultaret;
    QComboBox *cbSSLCryptLib, *cbSSLHttpLib, *cbSSLLib, *cbSSLXmlSignLib, *cbtls;
    QPushButton *btsalvar, *btvolta, *btdefault;

private:
    // The groups of the window, top to bottom, and the binding of their fields.
    void montaBotoes();
    void montaTentativas();
    void montaBibliotecas();
    void montaRetentativas();
    void ligaCampos();
    // A captioned edit or list on the next row of the grid, with the keys;
    // a wrapped note across the grid.
    QLineEdit* edit(const char* nome, const QString& caption);
    QComboBox* lista(const char* nome, const QString& caption, const QStringList& itens);
    void nota(const char* nome, const QString& texto);
    void teclas(QWidget* controle);

    QGridLayout* grade_ = nullptr;
    int linha_ = 0;
    ConfNf conf_;
    SettingsBinder binder_;
};
