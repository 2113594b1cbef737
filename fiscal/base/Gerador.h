#pragma once
// TGerador builds an XML text by concatenation, without a DOM: group tags,
// typed fields with the same kinds, sizes and occurrence rules as the DOM
// writer, CNPJ/CPF fields, an alert list and optional indentation. It serves
// texts that are assembled rather than modelled (the signature text, the
// nfeProc text, small requests). It also carries a fixed-column TXT layout
// mechanism that is active only when LayoutArquivoTXT has lines.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"
#include "fiscal/base/TypedField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvfiscal {

class TGeradorOpcoes {
public:
    char DecimalChar = '.';
    bool SomenteValidar = false;
    bool IdentarXML = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    // A required empty field as <tag/> instead of <tag></tag>.
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = FormatoAlertaPadrao;
    std::string QuebraLinha; // empty: line breaks are removed
    int NivelIdentacao = 0;
};

enum TFormatoGravacao : std::uint8_t { fgXML, fgTXT };

class TGerador {
public:
    std::string ArquivoFormatoXML;
    std::string ArquivoFormatoTXT;
    std::vector<std::string> LayoutArquivoTXT;
    std::vector<std::string> ListaDeAlertas;
    TGeradorOpcoes Opcoes;
    std::string Prefixo; // put in front of every group and field tag
    std::string IDNivel; // the current group's ID in capitals
    std::string TagNivel; // chain of open groups, "<tag>" each, for %TAGNIVEL%
    // "|item|item|": group tags beginning with an item are not tracked in
    // TagNivel / lower the indentation level by one before they are written.
    std::string IgnorarTagNivel;
    std::string IgnorarTagIdentacao;

    void wTexto(const std::string& texto) { ArquivoFormatoXML += texto; }
    // A group tag: "x", "/x", "x a=\"1\"" or a self-closing "x a=\"1\"/".
    void wGrupo(const std::string& tag, const std::string& id = {}, bool identar = true);
    void wCampo(TQvTipoCampo tipo, const std::string& id, const std::string& tag, std::int16_t min, std::int16_t max,
                std::int16_t ocorrencias, const TQvVariant& valor, const std::string& descricao = {},
                bool parseTextoXML = true, const std::string& atributo = {});
    void wAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                 const std::string& alerta);
    void wCampoCNPJCPF(const std::string& id1, const std::string& id2, const std::string& cnpjcpf, bool obrigatorio,
                       bool preencheZeros);
    void wCampoCNPJ(const std::string& id, const std::string& cnpj, int cPais, bool obrigatorio);
    void wCampoCPF(const std::string& id, const std::string& cpf, int cPais, bool obrigatorio);

    // Writes the XML or TXT text as one line ended by CR LF (UTF-8).
    bool SalvarArquivo(const std::string& caminhoArquivo, TFormatoGravacao formato = fgXML);

    // TXT layout mechanism.
    void gtNivel(const std::string& id);
    void gtCampo(const std::string& tag, const std::string& conteudoProcessado);
    void gtAjustarRegistros(const std::string& id);

private:
    std::string indentacao() const;
};

} // namespace qvfiscal
