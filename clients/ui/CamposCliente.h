#pragma once
// The small habits shared by the registry's forms: edit fields with their
// entry limit and case, the address lists' columns, the web map, notices
// and questions with the beep before them.
#include <QString>

#include <functional>

class DataSet;
class GradeColunas;
class QDialog;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

enum class Caixa { Livre, Maiusculas, Minusculas, Digitos };

// A line edit named `nome` with the limit (0: none) and case; typed text is
// turned to that case, a digits-only field refuses anything else.
QLineEdit* CampoCliente(QWidget* parent, const char* nome, int limite, Caixa caixa);

// The address fields of a form that the postal-code lookup fills.
struct CamposEndereco {
    QLineEdit *cep, *endereco, *numero, *complemento, *bairro, *cidade, *uf;
};
// Nothing for an empty CEP or one the validator refuses; otherwise the
// postal-code service (with the form's UF) and, when it found the address,
// all seven fields overwritten.
void ConsultaCEPNosCampos(const CamposEndereco& campos);

// "Ver no MAPS": the address parts (each trimmed and followed by ",", the UF
// last, empty ones left out) searched on the web map through the desktop,
// percent-encoded; when every part is empty, the beep and `vazio`.
void MostraNoMapa(const QStringList& partes, const QString& uf, const QString& vazio);

// The columns of a client's delivery addresses (`tblcli2`) as the lists
// show them, owned by `parent`.
GradeColunas* ColunasEnderecos(QObject* parent);

// The beep and one notice / one question (true when confirmed).
void AvisoCliente(const QString& texto);
bool PerguntaCliente(const QString& texto);

// The editors' two buttons: save closes the form when `salva` answers true,
// cancel closes it; the form is centred on the main window.
void LigaSalvarCancelar(QDialog& form, QPushButton* salvar, QPushButton* cancelar, std::function<bool()> salva);

// Runs the save of a detail row of the current client and returns its
// `indice`: a refusal or an error is shown and the focus goes to `campo`
// (nothing when it failed). The detail table is read again on the row.
bool SalvaDetalhe(DataSet& detalhe, QWidget* campo, const std::function<int(int codigoCliente)>& salva);
