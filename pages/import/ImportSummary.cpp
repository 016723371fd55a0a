/*
 * Counts what each central of an import's temporary database holds: every row before the upload,
 * or only the rows with a positive id after it. summarize walks each central's child lists through
 * the count template. It counts a central's scene steps by matching each step's temp_ucl against
 * the central's source link key.
 */
#include "pages/import/ImportSummary.h"

#include "model/EstruturaDeDados.h"

namespace {

// Without `uploaded` every row counts; with it only rows whose id is above zero, so ids of 0 or
// below are left out. An empty list gives 0.
template <class Rows>
int count(const Rows &rows, bool uploaded)
{
    int n = 0;
    for (const auto *row : rows) {
        if (!uploaded || row->id > 0)
            ++n;
    }
    return n;
}

} // namespace

ImportSummary summarize(const TBancoDados &temp, bool uploaded)
{
    ImportSummary summary;
    summary.scenes = count(temp.lcenastemp, uploaded);
    for (const TCentral *X : temp.lcentrais) {
        ImportedCentral c;
        c.nome = X->nome;
        c.mac = X->mac;
        c.sourceLink = X->ucl_id_old_temp;
        if (uploaded && X->id > 0) {
            c.id = X->id;
            c.link = X->ucl_id_temp;
        }
        // After the upload, a central that got no new id is listed with only its name, mac and
        // source link, and all its counts stay 0.
        if (uploaded && c.id == 0) {
            summary.centrals.append(c);
            continue;
        }
        c.devices = count(X->ldispositivos, uploaded);
        for (const TDispositivos *D : X->ldispositivos)
            c.loads += count(D->lcargas, uploaded);
        c.rooms = count(X->lambientes, uploaded);
        c.irBlasters = count(X->liavs, uploaded);
        for (const Tiavs *B : X->liavs) {
            for (const Tiavscanais *H : B->liavscanais)
                c.codes += count(H->liavsirs, uploaded);
        }
        c.keypads = count(X->lkeypads, uploaded);
        for (const Tkeypad *K : X->lkeypads)
            c.keys += count(K->lkeypadkeys, uploaded);
        c.cameras = count(X->lcameras, uploaded);
        // Scenes do not belong to a central, so a scene counts for this central once it has a step
        // whose temp_ucl matches the central's source link key. For example, a scene with 3
        // matching steps adds 3 to steps and 1 to scenes.
        for (const Tcenas *S : temp.lcenastemp) {
            int steps = 0;
            for (const Tcenascargasblocos *step : S->lcenascargasblocos) {
                if (step->temp_ucl == X->ucl_id_old_temp && (!uploaded || step->id > 0))
                    ++steps;
            }
            c.steps += steps;
            if (steps > 0)
                ++c.scenes;
        }
        summary.centrals.append(c);
    }
    return summary;
}
