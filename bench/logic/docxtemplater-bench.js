// Times docxtemplater rendering and zipping the logic benchmark's templates in one warm Node
// process: each run opens the template's zip, renders it with the data and writes the document
// as a Deflate-compressed zip in memory. Prints the median and the range of the timed runs.
//
//   node docxtemplater-bench.js FOLDER RUNS
const fs = require('fs');
const path = require('path');
const PizZip = require('pizzip');
const Docxtemplater = require('docxtemplater');

const folder = process.argv[2];
const runs = Number(process.argv[3] || 15);

function render(template, data) {
    const doc = new Docxtemplater(new PizZip(template), { paragraphLoop: true });
    doc.render(data);
    return doc.getZip().generate({ type: 'nodebuffer', compression: 'DEFLATE' });
}

function time(name, templateFile, dataFile) {
    const template = fs.readFileSync(path.join(folder, templateFile));
    const data = JSON.parse(fs.readFileSync(path.join(folder, dataFile), 'utf8'));
    for (let i = 0; i < 3; ++i) render(template, data); // warm-up
    const times = [];
    let bytes = 0;
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        bytes = render(template, data).length;
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`${name}\t${median.toFixed(1)}\t${times[0].toFixed(1)}\t${times[times.length - 1].toFixed(1)}\t${bytes}`);
}

console.log('case\tmedian ms\tmin ms\tmax ms\tbytes');
time('blocks', 'blocks-dt.docx', 'blocks.json');
time('table-10000', 'table-dt.docx', 'table-10000.json');
time('table-100000', 'table-dt.docx', 'table-100000.json');
