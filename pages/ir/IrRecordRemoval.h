#pragma once

// Deleting a record of the IR lists: an uploaded one is marked for deletion (id negated,
// modificado set) so that the next upload deletes it in the account; one never uploaded
// (id 0) is only taken out of its list. A record already marked stays as it is, since
// negating it again would send it as a change. Returns true when the caller must take it
// out of its list.
template <class Row>
bool markForRemoval(Row *row)
{
    if (row->id > 0) {
        row->id = -row->id;
        row->modificado = true;
    }
    return row->id == 0;
}
