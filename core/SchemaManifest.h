#pragma once
// The program's own schema: every table of the shop database `banco` and of
// the workstation database `dblocal`, with its columns, key and indexes. The
// DDL of both engines, the start-up upgrade and the catalogue checks are all
// derived from this one list.
#include <QString>
#include <QStringList>
#include "core/FieldType.h"

#include <QAnyStringView>

#include <vector>

// Which of the two databases a table lives in.
enum class SchemaDatabase {
    Banco, // the shop's shared database (SQLite or PostgreSQL)
    Local, // `dblocal`: this workstation's database, always SQLite
};

// The column types of the old engine; everything the program stores is one of these.
enum class ColumnType {
    AutoInc, // 32-bit integer the engine assigns when the insert leaves it empty
    Integer, // 32-bit
    LargeInt, // 64-bit
    Float, // double precision
    String, // text of at most `length` characters
    Memo, // text of any length
    Boolean, // no default: NULL means "not set"
    Date,
    Time,
    TimeStamp,
};

struct SchemaColumn {
    const char* name;
    ColumnType type;
    int length = 0; // String only
};

struct SchemaIndex {
    const char* name; // the name datasets order and link by ("numero", "item", "nuumero"...)
    std::vector<const char*> columns;
    // A unique index holds each value once (NULL any number of times), only
    // over the rows `where` keeps when it is set. `fit` makes the rows of a
    // database made before the index hold that before it is created.
    bool unique = false;
    const char* where = nullptr;
    const char* fit = nullptr;
};

struct SchemaTable {
    const char* name;
    SchemaDatabase database;
    const char* key; // the primary-key column; nullptr: the hidden surrogate key
    std::vector<SchemaColumn> columns;
    std::vector<SchemaIndex> indexes;

    bool hasSurrogateKey() const { return key == nullptr; }
    const SchemaColumn* column(QAnyStringView name) const; // case-insensitive
    const SchemaIndex* index(QAnyStringView name) const; // case-insensitive
    // The columns of a named index; the key column when the name is the key's.
    QStringList indexColumns(QAnyStringView name) const;
    bool isSingleRow() const; // the settings rows and `composic`
};

class SchemaManifest {
public:
    // Tables that have no key of their own get this column as their last
    // column: an engine-assigned 64-bit primary key that screens never show.
    static constexpr const char* kSurrogateKey = HiddenKeyColumn;

    // Raised whenever a table or column is added or changed; databases record
    // the version they were last brought up to.
    //   2: moments are timestamp columns (converted on upgrade);
    //   3: `path` gains the file server, server scan and internet probe ports;
    //   4: `path` gains the addresses and keys of the maker's services;
    //   5: `path` gains the services list's address and the outside programs'
    //      commands; `acessos.descricao` is 60 long;
    //   6: `confignf.nfce_token` (the CSC, kept encrypted) is 200 long;
    //      `path` gains the server defaults "Procurar servidor" offers.
    //   7: `produtos` gains the indexes of the pickers' orderings
    //      (`descricao`, `linha`) and of the scale code; `anp` of `descricao`.
    //   8: `path` gains the web map's address and the support's contact;
    //      `cliente` gains the indexes `nome` and `endereco`.
    //   9: `path` gains the Payer agent's address and the file-exchange card
    //      program's command and wait.
    //  10: `path` gains the PIX providers' API and token addresses and the
    //      CA file trusted for them.
    //  11: `path` gains the updater's command.
    //  12: `nfce` gains the recipient's columns and the indexes `nf` (note
    //      number) and `emissao` (issue date).
    //  13: `nfce.arquivo_XML_Cancelamento` is 60 long ("canc-" + the 44-figure
    //      key + ".xml" is 53).
    //  14: `path` gains the switch that keeps authorized NFC-e notes from
    //      being uploaded to the maker.
    //  15: SQLite keys numbered by the engine are AUTOINCREMENT, so a deleted
    //      row (a user, a model, a payment form) never hands its key on.
    //  16: `pre8.entrega_complemento` is 30 long (what the order
    //      identification takes); `pre11.terminal` 25, as `pre.terminal`;
    //      `pre` gains the indexes `id2`, `id_pre` and `entrega`, `pre3`
    //      the index `numero`.
    //  17: `nfe1` gains the index `codigo` (the items of one product).
    //  18: the local table `vendagravada` (the sale recorded while its
    //      after-sale steps are not done).
    //  19: `statuspd.id` is 40 long (the shop's CNPJ and the moment the
    //      stage was made, "yyyymmddhhmmsszzz").
    //  20: the local table `nfcereservada` (the note number a card charge
    //      reserved that no note has taken yet).
    //  21: unique indexes `dfe.chNFe_unica` and, over the purchases that
    //      have a key, `compra.chave_unica`: one summary and one purchase
    //      per access key whatever two workstations do at once (older
    //      repeats: the later summary rows go, the later purchases keep
    //      their rows and lose the repeated key); `dfe.emissao`.
    //  22: the shared table `vendagravadaterminal` (the mark of the last
    //      sale each terminal recorded) and the local `vendaconcluida` (the
    //      last sale this terminal concluded).
    //  23: `cf.ibpt_aliq_imp` (the federal rate of imported goods) and
    //      `confignf.IBPT_URL_Download` (where the IBPT table is downloaded).
    //  24: `confignf.serie` is 200 long (an A3 token's pkcs11: URI).
    //  25: the settings hold what their fields take: `path.PINPAD_Porta` 20
    //      ("/dev/ttyUSB0"), `IMPRESSORA_Geral` and `TEF_Disc_Dial_Pasta`
    //      100, `CAMERA_IP_Host` 200, `sistema.balanca_mascara_leitura` 30,
    //      `sistema.complemento` 15.
    //  26: `confignf` gains the NFC-e's QR-code version.
    //  27: the settings rows' change counts (TableVersion.h); `cliente`
    //      gains the index `id` (the loyalty card's number); the version
    //      record keeps the manifest it matches (an up-to-date database is
    //      not checked again at every start).
    //  28: `cupom1.PRE_Numero` and `PRE_Item`, the tab, pre-sale or order
    //      item each recorded line paid, and the index `PRE_Numero`.
    //  29: `nfe1` gains `pCredSN` and `vCredICMSSN` (the Simples Nacional
    //      credit of a CSOSN 101 item); `confignf` the technical
    //      responsible's `RespTec_` columns.
    //  30: `prod1`, `prod6` and `cf` are indexed by their key and `qv_id`
    //      (`primeira`, a product's or NCM's first row in one search) in
    //      place of the key alone.
    static constexpr int kVersion = 30;

    static const std::vector<SchemaTable>& tables();
    static const SchemaTable* table(QAnyStringView name); // case-insensitive
    static std::vector<const SchemaTable*> tables(SchemaDatabase database);
};

const char* columnTypeName(ColumnType type); // "AutoInc", "String"...

// The text cut to the length of a text column of the manifest, so that a
// value copied from a wider column still fits (unchanged for other columns).
QString CabeNaColuna(const char* tabela, const char* coluna, const QString& texto);
