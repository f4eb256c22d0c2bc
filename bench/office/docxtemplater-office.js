// Times docxtemplater filling the office benchmark's packages in one warm Node process: the
// packages' references "[benchvarNNN]" are written as docxtemplater's tags "{benchvarNNN}" first
// (not timed), then each run opens the template's zip, renders it with the 200 answers and writes
// the document as a Deflate-compressed zip in memory. Prints the median and the range.
//
//   node docxtemplater-office.js FOLDER RUNS PACKAGE...
const fs = require('fs');
const path = require('path');
const modules = path.join(__dirname, '..', 'logic', 'node_modules');
const PizZip = require(path.join(modules, 'pizzip'));
const Docxtemplater = require(path.join(modules, 'docxtemplater'));

const [folder, runsText, ...packages] = process.argv.slice(2);
const runs = Number(runsText || 7);

const data = {};
for (let index = 0; index < 200; ++index)
    data['benchvar' + String(index).padStart(3, '0')] = `Answer number ${index} & more`;

// The same package with docxtemplater's tags in the parts pelko-build fills.
function asDocxtemplaterTemplate(file) {
    const zip = new PizZip(fs.readFileSync(file));
    for (const name of Object.keys(zip.files)) {
        if (/^word\/document\.xml$|^ppt\/slides\/[^/]+\.xml$/.test(name))
            zip.file(name, zip.file(name).asText().replace(/\[(benchvar\d{3})\]/g, '{$1}'));
    }
    return zip.generate({ type: 'nodebuffer', compression: 'DEFLATE' });
}

function render(template) {
    const doc = new Docxtemplater(new PizZip(template), { paragraphLoop: true });
    doc.render(data);
    return doc.getZip().generate({ type: 'nodebuffer', compression: 'DEFLATE' });
}

for (const name of packages) {
    const template = asDocxtemplaterTemplate(path.join(folder, name));
    for (let i = 0; i < 2; ++i) render(template); // warm-up
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        render(template);
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    console.log(`${name}\t${times[Math.floor(times.length / 2)].toFixed(0)}\t${times[0].toFixed(0)}\t${times[times.length - 1].toFixed(0)}`);
}
