#pragma once
// The demonstration shop: what a newcomer needs to sell in the first minute
// on a new installation. A fictitious issuer of São Paulo in homologation
// (every note says it has no fiscal value), about forty products in groups
// with barcodes, taxes and touch-screen order (unit and weighed items, a
// kit, one with add-ons, a quantity promotion), three clients (one buying on
// credit with a limit and a due day), the payment forms and installment
// plans, the NF-e models of a customer's return and a return to a supplier,
// and an operator with a known password. It is written only into a
// shop without data of its own, never over a shop in use.
#include <QString>

#include <vector>

struct LojaDemonstracao {
    // The operator at the login ("CAIXA", password "1234").
    static constexpr const char* kUsuario = "CAIXA";
    static constexpr const char* kSenha = "1234";
    // The issuer.
    static constexpr const char* kCnpj = "12.345.678/0001-95";
    static constexpr const char* kIe = "110.042.490.114";
    // Products (produtos.codigo) the day and the README name.
    static constexpr int kArroz = 1; // ARROZ TIPO 1 5KG, 27,90
    static constexpr int kFeijao = 2; // FEIJAO CARIOCA 1KG, 8,49
    static constexpr int kCafe = 4; // CAFE TORRADO 500G, 18,90
    static constexpr int kRefrigerante = 11; // REFRIGERANTE COLA 2L, 9,99: tax substitution (CFOP 405, CSOSN 500)
    static constexpr int kAgua = 12; // AGUA MINERAL 500ML, 2,50: quantity promotion, 2,00 from 6
    static constexpr int kBanana = 21; // BANANA PRATA KG, 6,98 the kg (scale)
    static constexpr int kTomate = 22; // TOMATE KG, 8,90 the kg (scale)
    static constexpr int kPao = 31; // PAO FRANCES KG, 16,90 the kg (scale)
    static constexpr int kQueijo = 41; // QUEIJO MUSSARELA KG, 49,90 the kg (scale)
    static constexpr int kLanche = 51; // X-BURGUER, 22,00, takes add-ons
    static constexpr int kCesta = 60; // CESTA BASICA: kit of arroz, feijao, acucar, cafe and oleo
    // Clients (cliente.codigo); 1 is CONSUMIDOR.
    static constexpr int kClienteCrediario = 2; // JOSE DA SILVA: limit 300,00, closing 31, due 10
    static constexpr int kClienteCpf = 3; // MARIA OLIVEIRA
    static constexpr int kClienteEmpresa = 4; // PADARIA BOM PAO LTDA
    // Payment forms (formas.descricao) the demo adds to the first start's.
    static constexpr const char* kPix = "PIX";
    static constexpr const char* kCrediario = "CREDIARIO";
    // The back office: tables 1 to 10, ten printed pre-sale cards.
    static constexpr int kMesas = 10;
    static constexpr int kCartoesPreVenda = 10;

    // The GTIN-13 of a demo product ("789" + "0000" + the code in 5
    // figures + check figure).
    static QString barra(int codigo);
    // Every product's code.
    static std::vector<int> produtos();
};

// Whether the shop's database holds no data of a shop in use: no product, no
// sale, no client but the consumer.
bool LojaSemDados();

// Writes the demonstration shop into the shop's and this workstation's
// databases, in one transaction each; the certificate (a PKCS#12 file) and
// its password go into the fiscal settings; then a supplier's note to import
// into the program folder (NotaFornecedorDemonstracao.h). False, with
// nothing written, when the shop already has data.
bool SemearLojaDemonstracao(const QString& certificado, const QString& senhaCertificado);

// Points this workstation at a stand-in tax authority on 127.0.0.1:`porta`
// (the Internet probe asks it), with contingency issuing allowed.
void LigarAutorizadoraDemonstracao(int porta);
