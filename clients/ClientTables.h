#pragma once
// The detail tables of the shared client table `tblcli`: its contacts
// `tblcli1` (cli1) and delivery addresses `tblcli2` (cli2), each showing
// the rows of the current client, in the order they were made.
class DataSet;

DataSet& tblcli1();
DataSet& tblcli2();
