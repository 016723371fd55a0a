#pragma once

#include <QList>
#include <QString>

class TBancoDados;

// What one central of the source account brought along, counted on the temporary
// database: before the upload the rows to copy, after it the rows that got an id of the
// logged-in account.
struct ImportedCentral
{
    QString nome;
    QString mac;
    int sourceLink = 0; // the central's link key in the source account
    int id = 0;         // the new central; 0 while not created
    int link = 0;       // its new link
    int devices = 0, loads = 0, rooms = 0, irBlasters = 0, codes = 0, keypads = 0, keys = 0,
        cameras = 0, scenes = 0, steps = 0;
};

struct ImportSummary
{
    QList<ImportedCentral> centrals;
    int scenes = 0; // the source user's scenes
};

// Counts the rows of the temporary database. With `uploaded` only the rows that have an
// id of the logged-in account count.
ImportSummary summarize(const TBancoDados &temp, bool uploaded);
