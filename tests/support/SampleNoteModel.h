#pragma once
// Notes in the model's path=value text form that break no business rule when
// checked on 10 March 2025 at 10:00 with the settings of a homologation
// component of São Paulo (state 35) in normal emission, and that the
// authority's schema accepts once signed.
namespace qvtest {

// A consumer sale: model 65, layout 4.00, consumer without IE, no freight,
// one item (number 7) and one cash payment equal to the note total.
inline constexpr const char* kNFCeSemRejeicao = R"(
infNFe.ID=NFe35250311222333000181650010000010011271828183
infNFe.Versao=4
Ide.cUF=35
Ide.cNF=27182818
Ide.modelo=65
Ide.serie=1
Ide.nNF=1001
Ide.dEmi=2025-03-10T09:59:00
Ide.tpNF=tnSaida
Ide.idDest=doInterna
Ide.cMunFG=3550308
Ide.tpImp=tiNFCe
Ide.tpEmis=teNormal
Ide.tpAmb=taHomologacao
Ide.finNFe=fnNormal
Ide.indFinal=cfConsumidorFinal
Ide.indPres=pcPresencial
Emit.CNPJCPF=11222333000181
Emit.xNome=Mercearia Modelo
Emit.EnderEmit.xLgr=Rua Um
Emit.EnderEmit.nro=100
Emit.EnderEmit.xBairro=Centro
Emit.EnderEmit.cMun=3550308
Emit.EnderEmit.xMun=Sao Paulo
Emit.EnderEmit.UF=SP
Emit.IE=110042490114
Emit.CRT=crtRegimeNormal
Dest.indIEDest=inNaoContribuinte
Det[0].Prod.nItem=7
Det[0].Prod.cProd=7
Det[0].Prod.cEAN=SEM GTIN
Det[0].Prod.xProd=Biscoito
Det[0].Prod.NCM=19053100
Det[0].Prod.CFOP=5102
Det[0].Prod.uCom=UN
Det[0].Prod.qCom=1
Det[0].Prod.vUnCom=50
Det[0].Prod.vProd=50
Det[0].Prod.cEANTrib=SEM GTIN
Det[0].Prod.uTrib=UN
Det[0].Prod.qTrib=1
Det[0].Prod.vUnTrib=50
Det[0].Prod.IndTot=itSomaTotalNFe
Det[0].Imposto.ICMS.CST=cst00
Det[0].Imposto.ICMS.vBC=50
Det[0].Imposto.ICMS.pICMS=18
Det[0].Imposto.ICMS.vICMS=9
Total.ICMSTot.vBC=50
Total.ICMSTot.vICMS=9
Total.ICMSTot.vProd=50
Total.ICMSTot.vNF=50
Transp.modFrete=mfSemFrete
pag[0].tPag=fpDinheiro
pag[0].vPag=50
)";

// Applied over the sale above: the same sale as an NF-e to a consumer
// identified by CPF.
inline constexpr const char* kNFeSemRejeicao = R"(
Ide.modelo=55
Ide.tpImp=tiRetrato
Dest.CNPJCPF=11144477735
Dest.xNome=Maria da Silva
Dest.EnderDest.xLgr=Rua Dois
Dest.EnderDest.nro=200
Dest.EnderDest.xBairro=Centro
Dest.EnderDest.cMun=3550308
Dest.EnderDest.xMun=Sao Paulo
Dest.EnderDest.UF=SP
)";

} // namespace qvtest
