#pragma once
// What the typed XML writers share: a value turned into the text of its field
// kind, the emptiness rule, the size checks and the alert line pattern. The
// DOM writer (TQvXmlWriter) and the text writer (TGerador) differ only where
// their callers rely on it (see the callers).
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"

#include <functional>
#include <string>

namespace qvfiscal {

inline constexpr const char* FormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

inline constexpr const char* MsgNenhumValor = "Nenhum valor informado";
inline constexpr const char* MsgTamanhoMenor = "Tamanho menor que o mínimo permitido";
inline constexpr const char* MsgTamanhoMaior = "Tamanho maior que o máximo permitido";
inline constexpr const char* MsgConteudoInvalido = "Conteúdo inválido";
inline constexpr const char* MsgCasasDecimais = "Numero máximo de casas decimais permitidas";

// Decimal places of the decimal kinds (tcDe1 .. tcDe10); 0 for the others.
int CasasDecimais(TQvTipoCampo tipo);
inline bool TipoDecimal(TQvTipoCampo tipo) { return CasasDecimais(tipo) > 0; }

struct CampoFormatado {
    std::string texto; // T
    bool vazio = false; // E
};

// T and E of a value by field kind. Decimal kinds raise min and max by one
// (for the separator) unless decimals are suppressed; numeric kinds are
// filled with leading zeros up to min. Alerts found on the way ("Conteúdo
// inválido", decimal places) go to `alerta`. Values that do not convert to a
// date, time or Boolean raise EQvConvertError.
CampoFormatado FormataCampo(TQvTipoCampo tipo, const TQvVariant& valor, int ocorrencias, int& min, int& max,
                            char decimalChar, bool suprimirDecimais,
                            const std::function<void(const std::string&)>& alerta);

// The size/occurrence message of a field (empty when none). With
// minimoDoisCaracteres a one-character text is never "too short" (the DOM
// writer's rule).
std::string MensagemTamanho(const CampoFormatado& campo, const TQvVariant& valor, int ocorrencias, int min, int max,
                            bool minimoDoisCaracteres);

// The alert pattern filled in; "%TAGNIVEL%" is replaced only when tagNivel is
// given.
std::string FormataAlerta(const std::string& formato, const std::string& id, const std::string& tag,
                          const std::string& descricao, const std::string& alerta,
                          const std::string* tagNivel = nullptr);

// How a CNPJ-or-CPF field is written: the digits, which of the two tags and
// whether the length calls for the extra "CNPJ-CPF" alert.
struct DecisaoCNPJouCPF {
    bool cnpj = true;
    std::string numero;
    bool validar = false; // check the number with the document validator
    bool tamanhoInvalido = false;
};
DecisaoCNPJouCPF DecideCNPJouCPF(const std::string& cnpjcpf, bool obrigatorio, bool preencheZeros);

} // namespace qvfiscal
