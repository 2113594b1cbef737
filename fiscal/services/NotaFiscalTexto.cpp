// The text forms of a note besides its XML: the model's "path=value" lines
// (the INI form), the same pairs as one flat JSON object, and the TXT file
// of the collection (there is no TXT layout, so its lines are empty).
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace qvfiscal {

namespace {

using Pares = std::vector<std::pair<std::string, std::string>>;

// The "path=value" lines as pairs, values without the text form's escapes.
Pares ParesDoTexto(const std::string& texto)
{
    Pares pares;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        const std::size_t igual = linha.find('=');
        if (linha.empty() || igual == std::string::npos)
            continue;
        std::string valor;
        if (!modeltext::Desescapa(std::string_view(linha).substr(igual + 1), valor))
            valor = linha.substr(igual + 1);
        pares.emplace_back(linha.substr(0, igual), valor);
    }
    return pares;
}

} // namespace

std::string NotaFiscal::GerarNFeIni() const { return DumpModel(NFe()); }

bool NotaFiscal::LerArqIni(const std::string& AIniString)
{
    // The configured layout, environment and emission type are already the
    // note's; the text overrides what it names.
    LoadModel(AIniString, NFe());
    GerarXML();
    return true;
}

std::string NotaFiscal::GerarJSON() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [caminho, valor] : ParesDoTexto(GerarNFeIni()))
        json[caminho] = valor;
    return json.dump(2);
}

bool NotaFiscal::LerJSON(const std::string& AJSONString)
{
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(AJSONString, nullptr, false);
    if (!json.is_object())
        throw EQvException("JSON da nota inválido: um objeto de caminhos e valores é esperado");
    for (const auto& [caminho, valor] : json.items()) {
        // Texts as they are; numbers and Booleans by their JSON text.
        const std::string texto = valor.is_string() ? valor.get<std::string>() : valor.is_null() ? "" : valor.dump();
        SetModelValue(NFe(), caminho, modeltext::Escapa(texto));
    }
    GerarXML();
    return true;
}

bool NotaFiscal::GravarTXT(const std::string& NomeArquivo, const std::string& PathArquivo)
{
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const std::filesystem::path txt = std::filesystem::path(FNomeArq).replace_extension(".txt");
    std::ofstream out(txt, std::ios::binary | std::ios::trunc);
    out << GerarTXT();
    return static_cast<bool>(out);
}

bool TNotasFiscais::LoadFromIni(const std::string& AIniString)
{
    NotaFiscal& n = Add();
    try {
        n.LerArqIni(AIniString);
    } catch (...) {
        FItens.pop_back();
        throw;
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromJSON(const std::string& AJSONString)
{
    NotaFiscal& n = Add();
    try {
        n.LerJSON(AJSONString);
    } catch (...) {
        FItens.pop_back();
        throw;
    }
    return Count() > 0;
}

std::string TNotasFiscais::GerarIni() const { return FItens.empty() ? std::string() : FItens.front()->GerarNFeIni(); }

std::string TNotasFiscais::GerarJSON() const { return FItens.empty() ? std::string() : FItens.front()->GerarJSON(); }

bool TNotasFiscais::GravarTXT(const std::string& APathNomeArquivo)
{
    if (FItens.empty())
        return false;
    std::vector<std::string> linhas{"NOTA FISCAL|" + std::to_string(Count())};
    for (const auto& n : FItens) {
        const std::string t = n->GerarTXT();
        if (!t.empty())
            linhas.push_back(t);
    }
    const std::string destino =
        APathNomeArquivo.empty() ? Configuracoes().Arquivos().PathSalvar() + "NFe.TXT" : APathNomeArquivo;
    std::ofstream out(destino, std::ios::binary | std::ios::trunc);
    for (const auto& l : linhas)
        out << l << "\r\n";
    if (!out)
        throw EQvNFeException("Erro ao gravar o arquivo: " + destino);
    return true;
}

} // namespace qvfiscal
