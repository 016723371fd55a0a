// Reads service answers the way a download does: the SOAP envelope, then the rows of the
// configuration document it carries, then the records. No network: this is the client's
// own work per answer, for small and large answers.
//
//   bench_answer_reading [--benchmark_...]

#include "cloud/ServiceOperations.h"
#include "cloud/SoapEnvelope.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "model/XmlRows.h"

#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// An answer to get_tabela_cenas_por_usuario with `count` scenes, written like the
// simulator writes its tables.
QByteArray scenesAnswer(int count)
{
    QString rows;
    QXmlStreamWriter xml(&rows);
    xml.writeStartDocument();
    xml.writeStartElement(u"cenas"_s);
    for (int i = 1; i <= count; ++i) {
        xml.writeStartElement(u"item"_s);
        xml.writeAttribute(u"id"_s, QString::number(i));
        xml.writeAttribute(u"user_central_local_id"_s, QString::number(i % 50 + 1));
        xml.writeAttribute(u"icones_id"_s, u"3"_s);
        xml.writeAttribute(u"nome"_s, u"Cena %1 & luz"_s.arg(i));
        xml.writeAttribute(u"descricao"_s, u"Noite <tarde>"_s);
        for (const QString &name : {u"protegido"_s, u"key"_s, u"agendamento"_s, u"minuto"_s, u"hora"_s,
                                u"semana"_s, u"dia"_s, u"mes"_s})
            xml.writeAttribute(name, QString::number(i % 7));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    const SoapService &service = accountService();
    return buildSoapResponse(service, *service.find("get_tabela_cenas_por_usuario"), rows);
}

void BM_ReadScenesAnswer(benchmark::State &state)
{
    const QByteArray answer = scenesAnswer(int(state.range(0)));
    for (auto _ : state) {
        TBancoDados db;
        const QString xml = parseSoapResponse(answer, SoapType::String).toString();
        getXmlCenasUsuario(db.lcenastemp, db, xml);
        benchmark::DoNotOptimize(db.lcenastemp.Count());
    }
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_ReadScenesAnswer)->Arg(2)->Arg(200);

void BM_ParseEnvelope(benchmark::State &state)
{
    const QByteArray answer = scenesAnswer(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSoapResponse(answer, SoapType::String));
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_ParseEnvelope)->Arg(2)->Arg(200);

void BM_ReadRows(benchmark::State &state)
{
    const QString xml =
        parseSoapResponse(scenesAnswer(int(state.range(0))), SoapType::String).toString();
    for (auto _ : state)
        benchmark::DoNotOptimize(readXmlRows(xml));
    state.SetBytesProcessed(state.iterations() * xml.size() * 2);
}
BENCHMARK(BM_ReadRows)->Arg(2)->Arg(200);

} // namespace

BENCHMARK_MAIN();
