#pragma once

class TDataModulo;

// The return of the current loan: deletes it, switches Livro to the code
// index "icodigo" (settling a pending book edit) and clears the on-loan mark
// of the book it names; a book that no longer exists is not reported.
// Throws "'<text>' is not a valid integer value", changing nothing, when
// there is no stored current loan or its book code is blank or no number.
void returnCurrentLoan(TDataModulo& module);
