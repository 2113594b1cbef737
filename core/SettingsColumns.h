#pragma once
// Columns of the three settings rows (`path` in dblocal, `sistema` and
// `confignf` in banco). Each list is the one source of these tables in the
// schema manifest and of the typed column constants below, so a misspelt
// setting fails to compile:  path.get(PathField::NFCE_Fiscal_NaoFiscal).
#include "core/SchemaManifest.h"

// X(column, type, length)
// The passwords the program uses unattended are stored encrypted, which
// takes more room than the plain value: their columns are 200 wide.
#define QV_PATH_COLUMNS(X) \
    X(dados, String, 200) \
    X(nfce_impressora_padrao, Integer, 0) \
    X(nfce_preview, Boolean, 0) \
    X(nfce_porta_40, String, 100) \
    X(NFCE_modelo_impressora_ESC_POS, String, 100) \
    X(NFCE_avanco_impressora_ESC_POS, Integer, 0) \
    X(NFCE_danfce_modelo, Integer, 0) \
    X(NFCE_Baud_Porta_DANFE_ESC_POS, Integer, 0) \
    X(NFCE_Balanca_Checkout_modelo, Integer, 0) \
    X(NFCE_Balanca_Checkout_porta, String, 30) \
    X(NFCE_Balanca_Checkout_porta_Baud, Integer, 0) \
    X(NFCE_Balanca_Checkout_intervalo, Integer, 0) \
    X(NFCE_Fiscal_NaoFiscal, Integer, 0) \
    X(NFCE_Balanca_Checkout_Continuo, Boolean, 0) \
    X(Nao_Fiscal_reimprimir_cupom, Boolean, 0) \
    X(Nao_Fiscal_imprimir_adicional_convenio, Boolean, 0) \
    X(Nao_Fiscal_Modo_economico, Boolean, 0) \
    X(NFe_DANFE_Modelo, Integer, 0) \
    X(NFe_DANFE_Mostrar_preview, Boolean, 0) \
    X(NFe_Impressora_Padrao_Nome, String, 100) \
    X(NFe_Pasta_Logo, String, 100) \
    X(NFe_Pasta_Marca_Agua, String, 100) \
    X(NFCE_Pasta_Arquivo_LOGO, String, 100) \
    X(NFCe_Resolver_pendencias_automatico, Boolean, 0) \
    X(NFCe_NFe_SSLLib, Integer, 0) \
    X(NFCE_Balanca_Checkout_Data_bits, Integer, 0) \
    X(NFCE_Balanca_Checkout_Paridade, Integer, 0) \
    X(NFCE_Balanca_Checkout_Stop_bits, Integer, 0) \
    X(NFCE_Balanca_Checkout_Handshack, Integer, 0) \
    X(BACKUP_Automatico, Boolean, 0) \
    X(BACKUP_Pasta, String, 200) \
    X(CONTAB_Pasta_Arquivos, String, 200) \
    X(NFCE_Perguntar_Para_Imprimir, Boolean, 0) \
    X(NFCE_Modo_operacao, Integer, 0) \
    X(Formato_de_tela, Integer, 0) \
    X(NFCE_Acionar_Gaveta_Guilhotina, Boolean, 0) \
    X(NFe_Enviar_Email_Automatico, Boolean, 0) \
    X(apresentar_Tela_Fim_Venda, Boolean, 0) \
    X(local, Boolean, 0) \
    X(hostserver, String, 30) \
    X(banco, String, 30) \
    X(user, String, 15) /* the login edit of the database location dialog takes 15 */ \
    X(pw, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(IMPRESSORA_Nao_Fiscal_codigo, Integer, 0) \
    X(NFCE_NFE_TLS_Protocolo, Integer, 0) \
    X(NFCE_Processar_Pendencia_na_Emissao, Boolean, 0) \
    X(PESAGEM_Pasta_Carregar_TXT, String, 100) \
    X(Tipo_de_Movimento_Padrao, Integer, 0) \
    X(TEF_Disc_Dial_Pasta, String, 100) \
    X(Imprimir_Ticket_Retirada, Boolean, 0) \
    X(NFCE_DANFCe_Largura_Bobina, Integer, 0) \
    X(Ocultar_Visualizacao_Turno, Boolean, 0) \
    X(Juntar_Comandas_ao_Carregar, Boolean, 0) \
    X(Balanca_checkout_pesar_automatico, Boolean, 0) \
    X(imprimir_guia_producao_venda, Boolean, 0) \
    X(COMPRA_Cadastrar_Produtos_Automatico, Boolean, 0) \
    X(Considerar_duas_Casas_decimais, Boolean, 0) \
    X(CERTIFICADO_Alerta_Expirar, Boolean, 0) \
    X(Usar_Cartao_Fidelidade, Boolean, 0) \
    X(NFCE_Validar_NFCe_ao_Consultar, Boolean, 0) \
    X(Imprimir_Ticket_Retirada_internet, Boolean, 0) \
    X(Imprimir_Ticket_Retirada_tele, Boolean, 0) \
    X(Imprimir_Ticket_Retirada_entrega, Boolean, 0) \
    X(Imprimir_Ticket_Retirada_fora, Boolean, 0) \
    X(Avisar_Produto_sem_Estoque, Boolean, 0) \
    X(Turno_Habilitar_Contagem, Boolean, 0) \
    X(BACKUP_Copiar_XML, Boolean, 0) \
    X(Omitir_ICMS_Efetivo, Boolean, 0) \
    X(Nao_Fiscal_Qtde_Colunas, Integer, 0) \
    X(CAMERA_IP_Host, String, 200) \
    X(CAMERA_Compressao, Integer, 0) \
    X(Entrega_Mostrar_Painel, Boolean, 0) \
    X(Romaneio_vias_impresso, Integer, 0) \
    X(ROMANEIO_Imprimir_Totais, Boolean, 0) \
    X(COMPROVANTE_Vias, Integer, 0) \
    X(Imprimir_Romaneio_em_NFCe, Boolean, 0) \
    X(Exigir_Romaneio_na_Venda, Boolean, 0) \
    X(NFE_Margem_Esquerda, Float, 0) \
    X(NFE_Margem_Direita, Float, 0) \
    X(VENDA_Alterar_Preco_no_Cadastro, Boolean, 0) \
    X(COMPRA_Gerenciar_XML_automatico, Boolean, 0) \
    X(COMANDA_Comandas_por_Mesa, Boolean, 0) \
    X(COMANDA_Exigir_Mesa, Boolean, 0) \
    X(COMANDA_Pode_Trocar_Mesa, Boolean, 0) \
    X(COMANDA_Uar_Digito_Verificado, Boolean, 0) \
    X(TICKET_Tipo_Emissao, Integer, 0) \
    X(Impressao_do_Carne, Integer, 0) \
    X(CONVENIO_Imprimir_Resumo, Boolean, 0) \
    X(CONVENIO_Imprimir_Via_Adicional, Boolean, 0) \
    X(Caminho_Servidor_de_Arquivos, String, 60) \
    X(IMPRESSORA_Geral, String, 100) \
    X(beep_maior, Boolean, 0) \
    X(imprimir_guia_producao_pedido, Boolean, 0) \
    X(perguntar_segunda_via_payer, Boolean, 0) \
    X(paygo_comprovante_reduzido, Boolean, 0) \
    X(paygo_portaPinPad, String, 20) \
    X(paygo_Operador, String, 20) \
    X(paygo_enderecoServidor, String, 60) \
    X(paygo_codTerminal, String, 20) \
    X(paygo_codFilial, String, 20) \
    X(paygo_codEmpresa, String, 20) \
    X(paygo_softwarehouse, String, 60) \
    X(paygo_cnpj_softwarehouse, String, 20) \
    X(paygotef, Boolean, 0) \
    X(paygoqrcode, Integer, 0) \
    X(pix_psp_atual, Integer, 0) \
    X(pix_TimeOut, Integer, 0) \
    X(pix_nomerecebedor, String, 100) \
    X(pix_cep, String, 9) \
    X(pix_cidade, String, 30) \
    X(pix_uf, String, 2) \
    X(pix_timeout_cobranca, Integer, 0) \
    X(pix_autenticacaomanual, Boolean, 0) \
    X(Pix_TipoChave, Integer, 0) \
    X(pix_proxy_host, String, 60) \
    X(pix_proxy_porta, Integer, 0) \
    X(pix_proxy_usuario, String, 20) \
    X(pix_proxy_senha, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(Pix_PSPShipay_ClienteID, Memo, 0) \
    X(pix_PSPShipay_SecretKey, Memo, 0) \
    X(pix_PSPShipay_AccessKey, Memo, 0) \
    X(Pix_PSPBB_Chave, String, 40) \
    X(pix_PSPBB_ClienteID, Memo, 0) \
    X(pix_PSPBB_ClientSecret, Memo, 0) \
    X(pix_PSPBB_DevKey, Memo, 0) \
    X(pix_PSPBB_arq_PFX, String, 100) \
    X(pix_PSPBB_Senha, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(Pix_PSPItau_chave, String, 40) \
    X(pix_PSPItau_ClientId, Memo, 0) \
    X(pix_PSPItau_ClientSecret, Memo, 0) \
    X(pix_PSPItau_arqCert, String, 100) \
    X(Pix_PSPSantander_chave, String, 40) \
    X(pix_PSPSantander_ConsumerKey, Memo, 0) \
    X(pix_PSPSantander_ConsumerSecret, Memo, 0) \
    X(pix_PSPSantander_arqPFX, String, 100) \
    X(pix_PSPSantander_senhaPFX, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(Pix_PSPSicredi_chave, String, 40) \
    X(Pix_PSPSicredi_ClienteID, Memo, 0) \
    X(Pix_PSPSicredi_ClientSecret, Memo, 0) \
    X(Pix_PSPSicredi_arqchavePriv, String, 100) \
    X(Pix_PSPSicredi_arqcert, String, 100) \
    X(Pix_PSPSicoob_chave, String, 40) \
    X(Pix_PSPSicoob_ClienteID, Memo, 0) \
    X(Pix_PSPSicoob_arqchavePriv, String, 100) \
    X(Pix_PSPSicoob_arqcert, String, 100) \
    X(Pix_PSPPagSeguro_chave, String, 40) \
    X(Pix_PSPPagSeguro_ClientID, Memo, 0) \
    X(Pix_PSPPagSeguro_ClientSecret, Memo, 0) \
    X(Pix_PSPPagSeguro_arqchavePriv, String, 100) \
    X(Pix_PSPPagSeguro_arqcert, String, 100) \
    X(Pix_PSPGerencia_chave, String, 40) \
    X(Pix_PSPGerencia_ClientID, Memo, 0) \
    X(Pix_PSPGerencia_ClientSecret, Memo, 0) \
    X(Pix_PSPGerencia_arqPFX, String, 100) \
    X(Pix_PSPBradesco_chave, String, 40) \
    X(Pix_PSPBradesco_ClientID, Memo, 0) \
    X(Pix_PSPBradesco_ClientSecret, Memo, 0) \
    X(Pix_PSPBradesco_arqPFX, String, 100) \
    X(Pix_PSPBradesco_senhaPFX, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(Pix_PSPPixPdv_cnpj, String, 20) \
    X(Pix_PSPPixPdv_Token, Memo, 0) \
    X(Pix_PSPPixPdv_SecretKey, Memo, 0) \
    X(Pix_PSPInter_chave, String, 40) \
    X(Pix_PSPInter_ClientId, Memo, 0) \
    X(Pix_PSPInter_ClientSecret, Memo, 0) \
    X(Pix_PSPInter_ChavePriv, String, 100) \
    X(Pix_PSPInter_Cert, String, 100) \
    X(Pix_PSPAilos_chave, String, 40) \
    X(Pix_PSPAilos_ClientId, Memo, 0) \
    X(Pix_PSPAilos_ClientSecret, Memo, 0) \
    X(Pix_PSPAilos_ChavePriv, String, 100) \
    X(Pix_PSPAilos_Cert, String, 100) \
    X(Pix_PSPAilos_CertRoot, String, 100) \
    X(Pix_PSPMatera_chave, String, 40) \
    X(Pix_PSPMatera_ClientId, Memo, 0) \
    X(Pix_PSPMatera_ClientSecret, Memo, 0) \
    X(Pix_PSPMatera_SecretKey, Memo, 0) \
    X(Pix_PSPMatera_AccountId, Memo, 0) \
    X(Pix_PSPMatera_MediatorFee, Float, 0) \
    X(Pix_PSPMatera_arqChavePriv, String, 100) \
    X(Pix_PSPMatera_arqCert, String, 100) \
    X(Pix_PSPCielo_chave, String, 40) \
    X(Pix_PSPCielo_ClientId, Memo, 0) \
    X(Pix_PSPCielo_ClientSecret, Memo, 0) \
    X(Pix_PSPMp_chave, String, 40) \
    X(Pix_PSPMp_Token, Memo, 0) \
    X(Pix_PSPGate_Api, Memo, 0) \
    X(Pix_PSPGate_Key, Memo, 0) \
    X(PINPAD_Porta, String, 20) \
    X(PINPAD_Baud, Integer, 0) \
    X(PINPAD_DataBits, Integer, 0) \
    X(PINPAD_Paridade, Integer, 0) \
    X(PINPAD_Stop_bits, Integer, 0) \
    X(PINPAD_HardFlow, Boolean, 0) \
    X(PINPAD_SoftFlow, Boolean, 0) \
    X(PINPAD_HandShake, Integer, 0) \
    X(pix_QRCode, Integer, 0) \
    X(Balanca_auto_codProd, Integer, 0) \
    X(tela2_pix, Boolean, 0) \
    X(Pix_PSPBanri_Chave, String, 40) \
    X(Pix_PSPBanri_ClientID, Memo, 0) \
    X(Pix_PSPBanri_ClientSecret, Memo, 0) \
    X(Pix_PSPBanri_ArqPFX, String, 100) \
    X(Pix_PSPBanri_SenhaPFX, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(perguntar_impressao_comanda, Boolean, 0) \
    X(Balanca_auto_codProdLivre, Integer, 0) \
    X(Pix_PSPCielo_ArqCert, String, 100) \
    X(Pix_PSPCielo_ArqChavePriv, String, 100) \
    X(LAN_Porta_Servidor_Arquivos, Integer, 0) /* NULL: 12003 */ \
    X(LAN_Porta_Servidor_BD, Integer, 0) /* NULL: 12005, the port the server scan checks */ \
    X(LAN_Porta_Envio_Arquivos, Integer, 0) /* NULL: 80, the one-shot server of uploads */ \
    X(INTERNET_Teste_Host, String, 60) /* NULL: 1.1.1.1 */ \
    X(INTERNET_Teste_Porta, Integer, 0) /* NULL: 80 */ \
    X(SMTP_Arquivo_CA, String, 200) /* CA certificates (PEM) trusted besides the system's for the SMTP server */ \
    X(SMTP_Nao_Verificar_Certificado, Boolean, 0) /* off (NULL): the SMTP server's certificate is checked */ \
    X(SMTP_Permitir_Senha_Sem_Criptografia, Boolean, 0) /* off (NULL): no password over a plain link */ \
    X(SERVICOS_Porta_XML, Integer, 0) /* NULL: 19007, the maker's XML service */ \
    X(SERVICOS_Porta_JSON, Integer, 0) /* NULL: 19016, the maker's JSON service (CEP, products, NFC-e upload) */ \
    X(SERVICOS_Porta_TCP, Integer, 0) /* NULL: 19001, the maker's line service */ \
    X(SERVICOS_HTTPS, Boolean, 0) /* off (NULL): the maker's HTTP services over plain http */ \
    X(SERVICOS_CEP_Publico, String, 200) /* NULL: the public postal-code service's base address */ \
    X(SERVICOS_Constante_Chave, String, 200) /* NULL: the built-in constant; may be kept encrypted */ \
    X(SERVICOS_Chave_JSON, String, 200) /* NULL: the built-in key; may be kept encrypted */ \
    X(SERVICOS_Lista_URL, String, 200) /* NULL: not fetched; address of the maker's services list (servicos.xml) */ \
    X(PAYER_Comando, String, 200) /* NULL: nothing started; command that starts the Payer Checkout agent */ \
    X(PAYER_Endereco, String, 200) /* NULL: http://localhost:6060, the Payer Checkout agent's base address */ \
    X(TEF_Disc_Dial_Comando, String, 200) /* NULL: nothing started; the file-exchange card program's command */ \
    X(TEF_Disc_Dial_Espera, Integer, 0) /* NULL or 0: 180, seconds the card program's answer is waited for */ \
    X(COMPRA_Comando_XML, String, 200) /* NULL: nothing started; command of the fiscal-document download program */ \
    X(SERVIDOR_Banco_Padrao, String, 30) /* NULL: "lorvex", the database name "Procurar servidor" offers */ \
    X(SERVIDOR_Usuario_Padrao, String, 10) /* NULL: "bhvfg0", the server user it offers */ \
    X(SERVIDOR_Senha_Padrao, String, 200) /* NULL: none offered; the installation's, kept encrypted */ \
    X(MAPAS_Endereco, String, 200) /* NULL: https://www.google.com, the public web map's base address (path /maps) */ \
    X(SUPORTE_Contato, String, 60) /* NULL: none; the support's contact named when a function needs the superuser */ \
    X(SERVICOS_Host_Download, String, 100) /* NULL: the services host; the maker's host of the IBPT and CEST tables */ \
    X(APROVACAO_FTP_Host, String, 100) /* NULL: remote approval not configured; the approvers' FTP host */ \
    X(APROVACAO_FTP_Porta, Integer, 0) /* NULL: 21 */ \
    X(APROVACAO_FTP_Usuario, String, 60) \
    X(APROVACAO_FTP_Senha, String, 200) /* kept encrypted (SecretStore) */ \
    X(SERVICO_Usuario, String, 30) /* NULL: no service login; the maker's support user */ \
    X(SERVICO_Senha_Hash, String, 200) /* the support user's password as a salted hash (PasswordHash) */ \
    X(Pix_PSPBB_URL, String, 200) /* NULL: provider not configured; base address of the provider's PIX API */ \
    X(Pix_PSPBB_URLToken, String, 200) /* NULL: the API's address + "/oauth/token" */ \
    X(Pix_PSPItau_URL, String, 200) \
    X(Pix_PSPItau_URLToken, String, 200) \
    X(Pix_PSPSantander_URL, String, 200) \
    X(Pix_PSPSantander_URLToken, String, 200) \
    X(Pix_PSPSicredi_URL, String, 200) \
    X(Pix_PSPSicredi_URLToken, String, 200) \
    X(Pix_PSPSicoob_URL, String, 200) \
    X(Pix_PSPSicoob_URLToken, String, 200) \
    X(Pix_PSPPagSeguro_URL, String, 200) \
    X(Pix_PSPPagSeguro_URLToken, String, 200) \
    X(Pix_PSPGerencia_URL, String, 200) \
    X(Pix_PSPGerencia_URLToken, String, 200) \
    X(Pix_PSPBradesco_URL, String, 200) \
    X(Pix_PSPBradesco_URLToken, String, 200) \
    X(Pix_PSPInter_URL, String, 200) \
    X(Pix_PSPInter_URLToken, String, 200) \
    X(Pix_PSPAilos_URL, String, 200) \
    X(Pix_PSPAilos_URLToken, String, 200) \
    X(Pix_PSPCielo_URL, String, 200) \
    X(Pix_PSPCielo_URLToken, String, 200) \
    X(Pix_PSPBanri_URL, String, 200) \
    X(Pix_PSPBanri_URLToken, String, 200) \
    X(pix_psp_ca, String, 200) /* NULL: the system's bundle only; extra CA file trusted for the provider's server */ \
    X(ATUALIZADOR_Comando, String, 200) /* NULL: nothing started; the updater the header's picture starts */ \
    X(SERVICOS_Nao_Enviar_XML_NFCe, Boolean, 0) /* off (NULL): authorized NFC-e XML is uploaded to the maker */

#define QV_SISTEMA_COLUMNS(X) \
    X(fantasia, String, 60) \
    X(razao, String, 100) \
    X(cnpj, String, 20) \
    X(ie, String, 20) \
    X(endereco, String, 60) \
    X(bairro, String, 30) \
    X(cidade, String, 30) \
    X(uf, String, 2) \
    X(cep, String, 9) \
    X(telefone, String, 60) \
    X(email, String, 60) \
    X(movimento, Integer, 0) \
    X(nro, String, 10) \
    X(complemento, String, 15) \
    X(numero_nfce, Integer, 0) \
    X(balanca_mascara_leitura, String, 30) \
    X(dfe_Ultimo_NSU, String, 20) \
    X(ibpt_vigencia, Date, 0) \
    X(ibpt_chave, String, 50) \
    X(numero_nfe, Integer, 0) \
    X(PEDIR_SENHA, Boolean, 0) \
    X(PRODUTOS_Alterar_Qtde_Manual, Boolean, 0) \
    X(autXML_CNPJCPF, String, 20) \
    X(CAIXA_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(CLIENTES_Seq_Codigo, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(codigo, Integer, 0) /* untyped; written unquoted by "update sistema set codigo=" */ \
    X(COMPRA_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(contadorpedidos, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(CP_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(CUPOM_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(LOTE_FICHA_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(PRE_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(PRODUTOS_Seq_Codigo_Barras, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(TICKET_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */ \
    X(TURNO_Seq_Numero, Integer, 0) /* untyped; counter advanced by col=col+1 */

#define QV_CONFIGNF_COLUMNS(X) \
    X(operacao, Integer, 0) \
    X(impressao, Integer, 0) \
    X(serie, String, 200) /* serial number, PFX file or a token's pkcs11: URI */ \
    X(senha, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(obs1, String, 100) \
    X(obs2, String, 100) \
    X(obs3, String, 100) \
    X(obs4, String, 100) \
    X(smtp_host, String, 40) \
    X(smtp_porta, String, 10) \
    X(smtp_user, String, 40) \
    X(smtp_senha, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(smtp_ssl, Boolean, 0) \
    X(NCM_Padrao, String, 12) \
    X(smtp_tls, Boolean, 0) \
    X(nfce_token, String, 200) /* the CSC, kept encrypted (marker prefix + base64), so wide */ \
    X(nfce_id_token, String, 6) \
    X(nfce_preview, Boolean, 0) \
    X(tributos_nacionais, Float, 0) \
    X(NFCE_Motivo_Cancelamento, String, 50) \
    X(NFCE_tipo_impresso, Integer, 0) \
    X(NFCE_modelo_impressora, Integer, 0) \
    X(NFCE_avanco, Integer, 0) \
    X(NFe_Aliquota_Aproveitamento_ICMS, Float, 0) \
    X(NFCe_CFOP_Com_ST, String, 5) \
    X(NFCe_CSOSN_Com_ST, String, 5) \
    X(NFCe_CFOP_Sem_ST, String, 5) \
    X(NFCe_CSOSN_Sem_ST, String, 5) \
    X(NFCe_CFOP_Produtos_Com_ANP, String, 5) \
    X(NFCe_CSOSN_Produtos_Com_ANP, String, 5) \
    X(NFCE_Emitir_em_Contingencia, Boolean, 0) \
    X(PIS_COFINS_CST, String, 3) \
    X(PIS_Aliquota, Float, 0) \
    X(COFINS_Aliquota, Float, 0) \
    X(modalidade, Integer, 0) \
    X(NCM_Validar_Ao_Cadastrar, Boolean, 0) \
    X(NFCE_Serie, Integer, 0) \
    X(NFE_Serie, Integer, 0) \
    X(Enviar_XML_ao_WS, Boolean, 0) \
    X(tipo_taxa_servico, Integer, 0) \
    X(codigo_taxa_servico, Integer, 0) \
    X(vl_max_prod, Float, 0) \
    X(vl_max_venda, Float, 0) \
    X(Permitir_Troco_Alto, Boolean, 0) \
    X(codigo_diversos_na_balanca, Integer, 0) \
    X(Desativar_AutoCadastro, Boolean, 0) \
    X(Codigo_modelo_NFe_romaneio, Integer, 0) \
    X(Codigo_modelo_NFe_romaneio_Retorno, Integer, 0) \
    X(NFe_Nao_Distribuir_DESP_FRETE, Boolean, 0) \
    X(orcamento_linha1, String, 60) \
    X(orcamento_linha2, String, 60) \
    X(Limite_Sangria, Float, 0) \
    X(PAYER_login, String, 60) \
    X(PAYER_Senha, String, 200) /* kept encrypted (marker prefix + base64), so wide */ \
    X(permite_prod_Sem_Pag, Boolean, 0) \
    X(aliqfixasreformatrib2026, Boolean, 0) \
    X(IBPT_URL_Download, String, 200) /* NULL: the table comes from a file; else https address of its CSV */ \
    X(NFCE_Versao_QRCode, Integer, 0) /* 3: the QR code of version 3; anything else: version 2 */ \
    X(RespTec_CNPJ, String, 20) /* the technical responsible (the program's maker) */ \
    X(RespTec_Contato, String, 60) \
    X(RespTec_Email, String, 60) \
    X(RespTec_Fone, String, 14) \
    X(RespTec_idCSRT, Integer, 0) /* the CSRT the shop's state gave the maker */ \
    X(RespTec_CSRT, String, 200) /* kept encrypted (marker prefix + base64), so wide */

enum class SettingsTable { Path, Sistema, Confignf };

// A column of one settings row, typed by its schema type.
template <SettingsTable Table, ColumnType Type> struct SettingColumn {
    const char* name;
};

#define QV_SETTING_CONSTANT_PATH(col, type, len) \
    inline constexpr SettingColumn<SettingsTable::Path, ColumnType::type> col{#col};
#define QV_SETTING_CONSTANT_SISTEMA(col, type, len) \
    inline constexpr SettingColumn<SettingsTable::Sistema, ColumnType::type> col{#col};
#define QV_SETTING_CONSTANT_CONFIGNF(col, type, len) \
    inline constexpr SettingColumn<SettingsTable::Confignf, ColumnType::type> col{#col};

namespace PathField {
QV_PATH_COLUMNS(QV_SETTING_CONSTANT_PATH)
}
namespace SistemaField {
QV_SISTEMA_COLUMNS(QV_SETTING_CONSTANT_SISTEMA)
}
namespace ConfignfField {
QV_CONFIGNF_COLUMNS(QV_SETTING_CONSTANT_CONFIGNF)
}

#undef QV_SETTING_CONSTANT_PATH
#undef QV_SETTING_CONSTANT_SISTEMA
#undef QV_SETTING_CONSTANT_CONFIGNF
