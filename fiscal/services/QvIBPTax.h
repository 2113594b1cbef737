#pragma once
// The IBPT tax-burden table: per product code (NCM, NBS or service-list
// item) and exception, the approximate federal (national and imported),
// state and municipal rates that consumer documents quote. Read from the
// institute's CSV, looked up, exported in five text formats, and asked
// online for a single product or service through the institute's API.
#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/nfe/OwningList.h"
#include "fiscal/services/QvHTTPClient.h"

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace qvfiscal {

class EQvIBPTax : public EQvException {
public:
    using EQvException::EQvException;
};

enum TQvIBPTaxTabela { tabNCM = 0, tabNBS = 1, tabLST = 2 };
enum TQvIBPTaxExporta { exTXT = 0, exCSV = 1, exDSV = 2, exXML = 3, exHTML = 4 };

class TQvIBPTaxRegistro {
public:
    std::string NCM;
    std::string Excecao;
    TQvIBPTaxTabela Tabela = tabNCM;
    std::string Descricao;
    double FederalNacional = 0;
    double FederalImportado = 0;
    double Estadual = 0;
    double Municipal = 0;
};

using TQvIBPTaxRegistros = OwningList<TQvIBPTaxRegistro>;

// What the online API answered for one product or service.
struct TQvIBPTaxDTO {
    std::string JSON; // the answer as received
    std::string Codigo;
    std::string UF;
    std::string Descricao;
    double Nacional = 0;
    double Estadual = 0;
    double Municipal = 0;
    double Importado = 0;
    TDateTime VigenciaInicio = 0;
    TDateTime VigenciaFim = 0;
    std::string Chave;
    std::string Versao;
    std::string Fonte;
    double Valor = 0;
    Currency ValorTributoNacional;
    Currency ValorTributoEstadual;
    Currency ValorTributoMunicipal;
    Currency ValorTributoImportado;
};

struct TQvIBPTaxProdutoDTO : TQvIBPTaxDTO {
    int EX = 0;
};

struct TQvIBPTaxServicoDTO : TQvIBPTaxDTO {
    std::string Tipo;
};

class TQvIBPTax : public TQvHTTPClient {
public:
    TQvIBPTaxRegistros& Itens() { return FItens; }
    const TQvIBPTaxRegistros& Itens() const { return FItens; }
    // The raw CSV lines last loaded.
    std::vector<std::string>& Arquivo() { return FArquivo; }

    // Read from the first data line.
    TDateTime VigenciaInicio() const { return FVigenciaInicio; }
    TDateTime VigenciaFim() const { return FVigenciaFim; }
    const std::string& ChaveArquivo() const { return FChaveArquivo; }
    const std::string& VersaoArquivo() const { return FVersaoArquivo; }
    const std::string& Fonte() const { return FFonte; }

    // Settings: where the CSV is downloaded from and the address of the
    // institute's API (scheme and host; the paths are fixed).
    std::string URLDownload;
    std::string URLAPI = "https://apidoni.ibpt.org.br";
    std::string Token;
    std::string CNPJEmpresa;

    // Called for every line that cannot be read (the line, the message).
    std::function<void(const std::string& ALinha, const std::string& AErro)> OnErroImportacao;

    // True when at least one row was read. A blank name reads the lines
    // already loaded, or downloads the table when there are none.
    bool AbrirTabela(const std::string& AFileName);
    bool AbrirTabela(std::istream& AConteudoArquivo);
    bool AbrirTabela(const std::vector<std::string>* ALinhas);
    bool DownloadTabela();

    TQvIBPTaxRegistro* Procurar(const std::string& ACodigo, const std::string& AExcecao, TQvIBPTaxTabela ATabela,
                                bool BuscaParcial = false);
    bool Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao, TQvIBPTaxTabela& tabela,
                  double& aliqFedNac, double& aliqFedImp, double& aliqEstadual, double& aliqMunicipal,
                  bool BuscaParcial = false);

    void Exportar(const std::string& AArquivo, TQvIBPTaxExporta ATipo);
    // The text of an export as UTF-8 (the file holds it in its code page).
    std::string TextoExportado(TQvIBPTaxExporta ATipo) const;

    TQvIBPTaxProdutoDTO API_ConsultarProduto(const std::string& ACodigo, const std::string& AUF, int AExcecao,
                                             const std::string& ADescricao, const std::string& AUnidadeMedida,
                                             double AValorUnitario, const std::string& AGtin,
                                             const std::string& ACodigoInterno = "");
    TQvIBPTaxServicoDTO API_ConsultarServico(const std::string& ACodigo, const std::string& AUF,
                                             const std::string& ADescricao, const std::string& AUnidadeMedida,
                                             double AValorUnitario);

private:
    int PopularItens();
    void ReportarErro(const std::string& ALinha, const std::string& AErro) const;
    void VerificarTabelaAberta() const;
    void VerificarAPI(const std::string& AUF) const;
    std::string ConsultarAPI(const std::string& caminho, const std::string& parametros);

    TQvIBPTaxRegistros FItens;
    std::vector<std::string> FArquivo;
    TDateTime FVigenciaInicio = 0;
    TDateTime FVigenciaFim = 0;
    std::string FChaveArquivo, FVersaoArquivo, FFonte;
};

// One CSV line split at ";" as the table's reader does: a field that starts
// with a double quote runs to the closing quote ("" stands for one quote)
// and a new field starts right after it; a blank line gives no field.
std::vector<std::string> DividirLinhaIBPT(const std::string& linha);
// A value written "0.##": at most two decimals, "." as separator.
std::string ValorParaTextoIBPT(double valor);

} // namespace qvfiscal
