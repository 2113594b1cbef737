#pragma once
// "PIX" of "Integrações - Câmera / TEF": this workstation's PIX provider
// (PSP), the charge's general settings and each provider's credentials and
// certificate files, in the sub-tabs of `pgconfigspix` ("Geral", then one
// per provider in the order of `pix_psp_atual` + 1). "&Salvar configuração"
// writes the columns of the sub-tab shown, and only those (bound values, in
// one statement on `path`), reads the row again and sets the current
// provider up at once. Secrets, certificate passwords and the proxy password
// are masked and kept encrypted.
#include "settings/SettingsPage.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class QTabWidget;

class PaginaPix : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaPix(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;

    // Shows a sub-tab by position (0 "Geral" ... 17 "Banrisul") and loads it.
    void MostrarSubAba(int indice);
    // The "Chave PIX" edit and "Tipo Chave" list of a provider's sub-tab
    // (null for those without them).
    QLineEdit* Chave(int indice) const;
    QComboBox* TipoChave(int indice) const;

    QTabWidget* pgconfigspix;
    // "Geral".
    QComboBox* cbpspatual;
    QSpinBox* sedtimeout;
    QLineEdit *edtnomerecebedor, *edtcep, *edtcidade, *edtuf;
    QSpinBox* sedexpiracao;
    QCheckBox* cbautenticacaomanual;
    QLineEdit *edtproxyhost, *edtproxyusuario, *edtproxysenha, *edtpixca;
    QSpinBox* sedproxyporta;
    QComboBox* cbqrcode;
    QCheckBox* cbtela2pix;

private:
    struct SubAba {
        QWidget* pagina = nullptr;
        SettingsBinder binder;
        QLineEdit* chave = nullptr;
        QComboBox* tipo = nullptr;
    };
    // A labelled spin box of whole numbers at (linha, coluna) of `g`.
    QSpinBox* numero(QGridLayout* g, const char* nome, const QString& caption, int linha, int coluna, int passo);
    void montarGeral(SubAba& aba);
    void montarProvedor(SubAba& aba, int indice);

    std::vector<SubAba> abas_;
};
