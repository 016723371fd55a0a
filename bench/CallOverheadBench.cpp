// The client's own work per service call, without the network: building the request,
// reading the HTTP answer, then the SOAP envelope, the rows of the configuration document
// it carries, and the records, for small and large answers.
//
//   bench_call_overhead [--benchmark_...]

#include "cloud/HttpMessage.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapEnvelope.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "model/XmlRows.h"

#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const SoapOperation &scenesOperation()
{
    return *accountService().find("get_tabela_cenas_por_usuario");
}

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
        for (const QString &name : {u"protegido"_s, u"key"_s, u"agendamento"_s, u"minuto"_s,
                                    u"hora"_s, u"semana"_s, u"dia"_s, u"mes"_s})
            xml.writeAttribute(name, QString::number(i % 7));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return buildSoapResponse(accountService(), scenesOperation(), rows);
}

// What the transport does before the request goes out.
void BM_BuildRequest(benchmark::State &state)
{
    const SoapService &service = accountService();
    const QUrl endpoint(u"http://127.0.0.1:8080/kivoventrix/server.php"_s);
    const HttpTarget target = httpTarget(endpoint); // the client keeps it between calls
    for (auto _ : state) {
        HttpRequest request;
        request.url = endpoint;
        request.method = "POST";
        request.headers = {
            {"Content-Type", "text/xml; charset=utf-8"},
            {"SOAPAction", '"' + service.soapAction(scenesOperation()).toUtf8() + '"'},
        };
        request.body = buildSoapRequest(service, scenesOperation(), {42});
        benchmark::DoNotOptimize(encodeHttpRequest(request, target));
    }
}
BENCHMARK(BM_BuildRequest);

// The HTTP framing of an answer that arrives in one piece.
void BM_ReadHttpAnswer(benchmark::State &state)
{
    const QByteArray body = scenesAnswer(int(state.range(0)));
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                              "Connection: keep-alive\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body;
    for (auto _ : state) {
        HttpResponseReader reader;
        reader.feed(answer);
        benchmark::DoNotOptimize(reader.response().body.size());
    }
}
BENCHMARK(BM_ReadHttpAnswer)->Arg(2)->Arg(200);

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
